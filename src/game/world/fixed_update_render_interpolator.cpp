/*
 * Keeps the followed object's last two physics poses and builds a display pose from them each
 * frame. The start method seeds both with the current pose, physicsStep shifts the newer into the
 * older and derives the step's motion, and lateUpdate measures how far the frame lies past the
 * last step and mixes by that fraction. Without a followed object all three leave everything as it
 * is.
 */
#include "game/world/fixed_update_render_interpolator.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/collision/execution_order.h"

namespace {

// A step that moves the followed object farther than this is a jump, shown at once.
constexpr float kJumpDistance = 1.0f;

}  // namespace

int FixedUpdateRenderInterpolator::executionOrder() const { return CollisionExecutionOrder::kRenderInterpolator; }

void FixedUpdateRenderInterpolator::visitFields(qm::FieldVisitor& v) {
    v.field("m_ActualMover", m_ActualMover, "The physics-stepped object whose pose this object shows");
    v.field("m_SpriteInterpolation", m_SpriteInterpolation, "None, Interpolate or Extrapolate");
}

void FixedUpdateRenderInterpolator::start() {
    const qm::GameObject* mover = m_ActualMover.get();
    if (!mover) return;
    // Equal poses make the blend constant until the first step, so the visual does not slide in
    // from the fields' initial values.
    m_LastFixedUpdatePosition = m_CurrentFixedUpdatePosition = mover->transform().position();
    m_LastFixedUpdateRotation = m_CurrentFixedUpdateRotation = mover->transform().rotation();
    m_LastRotation = qm::Quat::identity();
}

void FixedUpdateRenderInterpolator::physicsStep() {
    const qm::GameObject* mover = m_ActualMover.get();
    if (!mover) return;
    m_LastFixedUpdatePosition = m_CurrentFixedUpdatePosition;
    m_CurrentFixedUpdatePosition = mover->transform().position();
    // Making both positions equal also zeroes the displacement computed below, so neither mode
    // smears the jump or carries it on. Rotation is not covered and still blends.
    if ((m_CurrentFixedUpdatePosition - m_LastFixedUpdatePosition).length() > kJumpDistance)
        m_LastFixedUpdatePosition = m_CurrentFixedUpdatePosition;
    m_LastFixedUpdateRotation = m_CurrentFixedUpdateRotation;
    m_CurrentFixedUpdateRotation = mover->transform().rotation();
    m_LastDisplacement = m_CurrentFixedUpdatePosition - m_LastFixedUpdatePosition;
    // This is the step's turn in the older pose's frame: older * turn = newer. Extrapolation
    // therefore multiplies it on the right to repeat the turn.
    m_LastRotation = m_LastFixedUpdateRotation.inverse() * m_CurrentFixedUpdateRotation;
}

void FixedUpdateRenderInterpolator::lateUpdate() {
    const qm::GameObject* mover = m_ActualMover.get();
    if (!mover) return;
    const qm::Time& clock = time();
    const float step = clock.fixedDeltaTime();
    // With a step of 0.02 and a frame 0.005 past the last step, t is 0.25. The clamp holds the
    // pose within one step's motion.
    const float t = std::clamp(static_cast<float>(clock.timeAsDouble() - clock.fixedTime()) / step, 0.0f, 1.0f);
    qm::Transform& self = transform();
    self.setPositionAndRotation(mover->transform().position(), mover->transform().rotation());
    if (m_SpriteInterpolation == SpriteInterpolation::Interpolate) {
        // Moving from 2 to 3 with t 0.25 shows 2.25.
        self.setPositionAndRotation(
            m_LastFixedUpdatePosition + (m_CurrentFixedUpdatePosition - m_LastFixedUpdatePosition) * t,
            qm::Quat::slerp(m_LastFixedUpdateRotation, m_CurrentFixedUpdateRotation, t));
    } else if (m_SpriteInterpolation == SpriteInterpolation::Extrapolate) {
        // The same motion shows 3 + 1 * 0.25 = 3.25.
        self.setPositionAndRotation(m_CurrentFixedUpdatePosition + m_LastDisplacement * t,
                                    qm::Quat::slerp(m_CurrentFixedUpdateRotation,
                                                    m_CurrentFixedUpdateRotation * m_LastRotation, t));
    }
}
