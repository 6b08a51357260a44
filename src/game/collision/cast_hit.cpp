/*
 * Copies an engine hit member by member, turning its two raw pointers into handles.
 */
#include "game/collision/cast_hit.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"

CastHit::CastHit(const qm::RaycastHit& hit)
    : point(hit.point), normal(hit.normal), distance(hit.distance), collider(hit.collider), transform(hit.transform) {}
