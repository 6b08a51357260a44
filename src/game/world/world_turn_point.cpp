/*
 * Decides which way the world turns when the character reaches this point, and passes the angle to
 * the WorldTurner. The character's horizontal direction from the point is compared with two side
 * directions, and the nearer one counts as the side it came from.
 */
#include "game/world/world_turn_point.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "game/world/world_turner.h"

void WorldTurnPoint::visitFields(qm::FieldVisitor& v) {
    v.field("m_RotationDuration", m_RotationDuration, "Seconds the turn takes");
    v.field("m_LeftAngle", m_LeftAngle, "Turn about up from the point's right direction to its left side, degrees");
    v.field("m_RightAngle", m_RightAngle, "Turn about up from the point's right direction to its right side, degrees");
}

void WorldTurnPoint::awake() { m_WorldTurner = world().findObjectOfType<WorldTurner>(); }

// Shifts by one full turn at most, which suffices for -540..540: 270 becomes -90.
float WorldTurnPoint::FoldAngle(float a_Angle) {
    if (std::fabs(a_Angle) <= 180.0f) return a_Angle;
    return a_Angle > 0.0f ? a_Angle - 360.0f : a_Angle + 360.0f;
}

void WorldTurnPoint::TryTurning(qm::GameObject* a_Object) {
    if (!m_WorldTurner) m_WorldTurner = world().findObjectOfType<WorldTurner>();
    WorldTurner* turner = m_WorldTurner.get();
    if (!turner) {
        qm::Log::error("Could not find WorldTurner object on WorldTurnPoint script. Cannot turn the world");
        return;
    }
    qm::GameObject* character = turner->GetCharacterObject();
    if (!a_Object || a_Object != character) return;
    qm::Vec3 d = character->transform().position() - transform().position();
    d.y = 0.0f;
    d = d.normalized();
    const qm::Vec3 right = transform().right();
    const qm::Vec3 leftSide = qm::Quat::angleAxis(m_LeftAngle, qm::Vec3::up()) * right;
    const qm::Vec3 rightSide = qm::Quat::angleAxis(m_RightAngle, qm::Vec3::up()) * right;
    // Absolute values make each side a whole line through the point. With angles 0 and 90 and
    // right along +x, an offset of (3,0,1) scores about 0.95 against 0.32, so it is left and the
    // turn is +90.
    const bool onLeft = std::fabs(qm::Vec3::dot(d, leftSide)) > std::fabs(qm::Vec3::dot(d, rightSide));
    const float angle = FoldAngle(onLeft ? m_RightAngle - m_LeftAngle : m_LeftAngle - m_RightAngle);
    turner->StartTurning(transform().position(), &transform(), angle, m_RotationDuration);
}
