/*
 * Turns the pinned local point and rotation back into world space through the touched object's
 * present transform, which must still exist because neither method checks m_Transform.
 */
#include "game/collision/moving_col_point.h"

#include "engine/core/transform.h"

qm::Vec3 MovingColPoint::CurrentPoint() const { return m_Transform->transformPoint(m_LocalPoint); }

qm::Quat MovingColPoint::CurrentRotation() const { return m_Transform->rotation() * m_LocalRot; }
