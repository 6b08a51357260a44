/*
 * Carries the character along a sine-shaped arc to a goal. Entering the trigger stores the start
 * time and position and locks movement; update() then derives the character's place from those two
 * values each frame, and unlocks it once the duration has passed or the goal is gone. The goal's
 * position is read anew each frame, so the path follows a goal that moves.
 */
#include "game/world/plane_launch_trigger.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_collider.h"
#include "game/control/character_controller_base.h"
#include "game/presentation/gamepad_rumble.h"
#include "game/world/character_body.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

void PlaneLaunchTrigger::visitFields(qm::FieldVisitor& v) {
    v.field("m_Goal", m_Goal, "Where the launch ends");
    v.field("m_Duration", m_Duration, "Seconds the launch takes");
    v.field("m_LaunchHeight", m_LaunchHeight, "Height of the arc above the straight line at its middle");
    v.field("m_ResetVelocityAfterLaunch", m_ResetVelocityAfterLaunch, "Stop the character when the launch ends");
}

void PlaneLaunchTrigger::awake() { m_Character = CharacterBody::Find(world()); }

// The sine term is 0 at both ends and a_Height in the middle: from (0,0,0) to (10,0,0) with height
// 2, a_T = 0.5 gives (5,2,0).
qm::Vec3 PlaneLaunchTrigger::ArcPoint(qm::Vec3 a_From, qm::Vec3 a_To, float a_Height, float a_T) {
    return a_From + (a_To - a_From) * a_T + qm::Vec3::up() * (std::sin(a_T * kPi) * a_Height);
}

void PlaneLaunchTrigger::onTriggerEnter(qm::Collider& a_Other) {
    if (!m_Character) m_Character = CharacterBody::Find(world());
    CharacterControllerBase* character = m_Character.get();
    if (!CharacterBody::IsCharacter(character, a_Other)) return;
    if (!m_Goal) {
        qm::Log::info("Goal of PlaneLaunchTrigger is not assigned. Can't launch");
        return;
    }
    m_IsLaunching = true;
    m_StartTime = time().time();
    character->LockMovement(true);
    m_CharacterStartPosition = character->transform().position();
    GamepadRumble::TakeOff(world());
}

void PlaneLaunchTrigger::update() {
    CharacterControllerBase* character = m_Character.get();
    if (!m_IsLaunching || !character) return;
    const float elapsed = time().time() - m_StartTime;
    const qm::Transform* goal = m_Goal.get();
    // A duration of 0 fails this test at once, so the division below never sees it.
    if (elapsed < m_Duration && goal) {
        character->SetPosition(ArcPoint(m_CharacterStartPosition, goal->position(), m_LaunchHeight, elapsed / m_Duration));
        character->LockMovement(true);
        return;
    }
    m_IsLaunching = false;
    character->LockMovement(false);
    if (m_ResetVelocityAfterLaunch)
        if (ControlledCollider* collider = character->GetCollider()) collider->SetVelocity(qm::Vec2::zero());
}
