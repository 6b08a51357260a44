/*
 * Places, tilts, mirrors and animates the character's sprite from the state of its collider and
 * controller. physicsStep() records the last two body positions; update() then works in a fixed
 * order: facing from velocity or input, tilt and sign from contacts, pivot placement, and last the
 * animation state with its local offset. m_LastGoodDirection carries the facing between frames,
 * and contact with a wall or edge can overwrite it. start() has to run first, since it measures
 * the resting height and seeds both positions.
 */
#include "game/presentation/sprite_animator.h"

#include <cmath>

#include "engine/animation/animation_state_machine.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "game/collision/c_edge_cast_info.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/c_state.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/character_controller_base.h"
#include "game/presentation/presentation_execution_order.h"

namespace {

// Minus 180 / pi: atan2(x, y) grows clockwise from up, while a turn about z grows
// counter-clockwise. A ground normal of (0.6, 0.8) gives about -36.9 degrees.
constexpr float kRadToNegDeg = -57.29578f;
// Share of the way to the new tilt covered each frame: turns ease in over a few frames.
constexpr float kTiltEase = 0.1f;
constexpr const char* kDangling = "Dangling";
constexpr const char* kIdle = "Idle";

float SignOf(float a_X) { return a_X >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

int SpriteAnimator::executionOrder() const { return PresentationExecutionOrder::kSpriteAnimator; }

void SpriteAnimator::visitFields(qm::FieldVisitor& v) {
    v.field("m_SpriteAnimator", m_SpriteAnimator, "State machine that plays the sprite states; may be absent");
    v.field("m_AnimOffsets", m_AnimOffsets, "Per-state local offsets of the sprite");
    v.field("m_Prefix", m_Prefix, "Prepended to every state name");
    v.field("m_SpriteTransformHook", m_SpriteTransformHook, "The sprite's pivot: position, tilt and facing");
    v.field("m_CharacterController", m_CharacterController, "Source of the sprite state, input and movement lock");
    v.field("m_CapsuleCollider", m_CapsuleCollider, "Source of pose, velocity and contacts");
    v.field("m_MoveSpeedThreshhold", m_MoveSpeedThreshhold, "Least horizontal speed for the velocity to set the facing");
    v.field("m_SpriteInterpolation", m_SpriteInterpolation, "Smoothing between physics steps");
    v.field("m_InterpolationLimit", m_InterpolationLimit, "A longer jump between two steps is shown at once");
    v.field("m_BlockRotation", m_BlockRotation, "Never tilt the pivot");
    v.field("playerTrail", playerTrail, "Optional after-image trail");
    v.field("m_LastGoodDirection", m_LastGoodDirection, "Starting facing direction");
}

qm::Vec2 SpriteAnimator::GetMycSpeed() const {
    const ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    return collider ? collider->GetVelocity() : qm::Vec2::zero();
}

void SpriteAnimator::SetDefaultDirection() {
    m_LastGoodDirection = qm::Vec2(1.0f, 0.0f);
    if (AfterImageTrail* trail = playerTrail.get()) trail->PlayerTrail();
}

void SpriteAnimator::start() {
    // Moving the pivot drags this child along, so its world position is put back afterwards. The
    // local height then counts from the moved pivot: with an upright, unscaled pivot at 2 and the
    // object at 2.5, the resting height is 0.5.
    const qm::Vec3 world = transform().position();
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (qm::Transform* hook = m_SpriteTransformHook.get(); hook && collider)
        hook->setPosition(collider->GetDownCenter(false));
    transform().setPosition(world);
    m_StartHeight = transform().localPosition().y;
    // Both step poses start where the body is, so the first frames do not slide in from the origin.
    if (collider) {
        m_CurrentFixedUpdatePosition = collider->GetCapsuleTransform().GetPosition();
        m_LastFixedUpdatePosition = m_CurrentFixedUpdatePosition;
    }
}

void SpriteAnimator::physicsStep() {
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return;
    m_LastFixedUpdatePosition = m_CurrentFixedUpdatePosition;
    m_CurrentFixedUpdatePosition = collider->GetCapsuleTransform().GetPosition();
    // After a teleport both positions are made equal, so the sprite does not sweep across the gap.
    // With a limit of 2, a jump of exactly 2 is still blended.
    if (qm::Vec3::distance(m_LastFixedUpdatePosition, m_CurrentFixedUpdatePosition) > m_InterpolationLimit)
        m_LastFixedUpdatePosition = m_CurrentFixedUpdatePosition;
}

void SpriteAnimator::update() {
    CharacterControllerBase* controller = m_CharacterController.get();
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!controller || !collider) {
        qm::Log::error("Sprite animator can't find properly set-up character");
        setEnabled(false);
        return;
    }
    UpdateFacingDirection(*collider, *controller);
    float angle = 0.0f;
    float sign = 1.0f;
    // Until StartAnimation() has taken a state, the sprite stays upright and unmirrored.
    if (!m_CurrentAnimationName.empty()) ComputeTiltAndFacing(*collider, angle, sign);
    PlacePivot(*collider, *controller, angle, sign);
    StartAnimation(controller->GetCurrentSpriteState());
}

void SpriteAnimator::UpdateFacingDirection(ControlledCapsuleCollider& a_Collider, CharacterControllerBase& a_Controller) {
    const qm::Vec2 v = a_Collider.GetVelocity();
    // Fast enough sideways movement wins over input. Below the threshold input decides, and with
    // no input the previous facing stays.
    if (std::fabs(v.x) >= m_MoveSpeedThreshhold) {
        m_LastGoodDirection = v.normalized();
        return;
    }
    const float input = a_Controller.GetInputMovement().x;
    if (input != 0.0f) m_LastGoodDirection = qm::Vec2(input, 0.0f);
}

void SpriteAnimator::ComputeTiltAndFacing(ControlledCapsuleCollider& a_Collider, float& o_Angle, float& o_Sign) {
    // Ground is tested first, then wall, then edge, so a grounded character against a wall tilts
    // with the ground and keeps its own facing.
    if (a_Collider.IsGrounded()) {
        const qm::Vec2 n = a_Collider.GetGroundedInfo().GetNormal();
        o_Angle = std::atan2(n.x, n.y) * kRadToNegDeg;
        o_Sign = SignOf(m_LastGoodDirection.x);
    } else if (a_Collider.IsPartiallyTouchingWall()) {
        WallRule(a_Collider.GetSideCastInfo().GetSideNormal(), o_Angle, o_Sign);
    } else if (a_Collider.IsTouchingEdge()) {
        const qm::Vec3 n = a_Collider.GetEdgeCastInfo().GetWallNormal();
        WallRule(qm::Vec2(n.x, n.y), o_Angle, o_Sign);
    } else {
        o_Sign = SignOf(m_LastGoodDirection.x);
        o_Angle = 0.0f;
    }
}

void SpriteAnimator::WallRule(qm::Vec2 a_Normal, float& o_Angle, float& o_Sign) {
    const qm::Vec2 d = CState::GetDirectionAlongNormal(qm::Vec2(0.0f, 1.0f), a_Normal);
    o_Angle = std::atan2(d.x, d.y) * kRadToNegDeg;
    // The sprite turns towards the wall: a wall on the right has normal (-1, 0), which gives
    // direction (1, 0) and sign 1. The direction outlasts the contact until movement or input
    // replaces it.
    m_LastGoodDirection = -a_Normal;
    o_Sign = a_Normal.x <= 0.0f ? 1.0f : -1.0f;
}

void SpriteAnimator::PlacePivot(ControlledCapsuleCollider& a_Collider, CharacterControllerBase& a_Controller,
                                float a_Angle, float a_Sign) {
    qm::Transform* hook = m_SpriteTransformHook.get();
    if (!m_BlockRotation) {
        // Easing starts from last frame's angle: from 0 towards -30 the pivot shows -3, then -5.7,
        // then -8.13. The share is per frame, so higher frame rates turn faster.
        a_Angle = qm::mathf::lerp(m_LastZRot, a_Angle, kTiltEase);
        if (hook) hook->setRotation(qm::Quat::euler(0.0f, 0.0f, a_Angle));
    }
    if (hook) hook->setLocalScale(qm::Vec3(a_Sign, 1.0f, 1.0f));
    m_LastZRot = a_Angle;
    // While movement is locked, the recorded step positions are bypassed and the controller's own
    // transform places the sprite.
    const qm::Vec3 base =
        a_Controller.IsMovementLocked() ? a_Controller.transform().position() : InterpolatedPosition(a_Collider);
    if (hook) hook->setPosition(base - a_Collider.GetUpDirection() * (a_Collider.GetLength() * 0.5f));
}

qm::Vec3 SpriteAnimator::InterpolatedPosition(ControlledCapsuleCollider& a_Collider) const {
    const qm::Time& clock = time();
    const float step = clock.fixedDeltaTime();
    const double sinceStep = clock.timeAsDouble() - static_cast<double>(clock.fixedTime());
    // Share of the step already elapsed: 0.005 s into a 0.02 s step gives 0.25. The clamp keeps
    // Extrapolate from running more than one step ahead.
    const float t = qm::mathf::clamp01(static_cast<float>(sinceStep / step));
    switch (m_SpriteInterpolation) {
        case SpriteInterpolation::Extrapolate: {
            const qm::Vec2 v = a_Collider.GetVelocity();
            const qm::Vec3 ahead = m_CurrentFixedUpdatePosition + qm::Vec3(v.x, v.y, 0.0f) * step;
            return qm::Vec3::lerp(m_CurrentFixedUpdatePosition, ahead, t);
        }
        case SpriteInterpolation::Interpolate:
            return qm::Vec3::lerp(m_LastFixedUpdatePosition, m_CurrentFixedUpdatePosition, t);
        case SpriteInterpolation::None:
            break;
    }
    return a_Collider.GetCapsuleTransform().GetPosition();
}

void SpriteAnimator::StartAnimation(const std::string& a_Name) {
    // update() calls this every frame; returning early keeps a playing state from being started
    // again.
    if (a_Name == m_CurrentAnimationName) return;
    if (qm::AnimationStateMachine* machine = m_SpriteAnimator.get()) {
        const int hash = qm::AnimationStateMachine::stringToHash(m_Prefix, a_Name);
        if (machine->hasState(0, hash)) {
            m_CurrentAnimationName = a_Name;
            machine->play(hash);
        } else if (a_Name == kDangling) {
            // Idle stands in for a missing Dangling state. getAnimationName() then reports Idle,
            // while the offset below is still looked up under Dangling.
            m_CurrentAnimationName = kIdle;
            machine->play(qm::AnimationStateMachine::stringToHash(m_Prefix, kIdle));
        }
    }
    ApplyOffset(a_Name);
}

void SpriteAnimator::ApplyOffset(const std::string& a_Name) {
    // Rebuilt from the resting height each time, so offsets never add up. The first entry with the
    // name wins; with no match, only the height is left.
    qm::Vec3 position(0.0f, m_StartHeight, 0.0f);
    for (const AnimationOffset& offset : m_AnimOffsets)
        if (offset.m_Name == a_Name) {
            position += offset.m_Offset;
            break;
        }
    transform().setLocalPosition(position);
}
