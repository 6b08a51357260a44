#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "game/presentation/sprite_interpolation.h"

// A visual that shows the pose of a physics-stepped object smoothly between steps: it
// records the followed object's pose each physics step and, each frame after the updates,
// shows it exactly (None), blended between the last two steps (Interpolate, up to a step
// behind) or carried on along the latest step's motion (Extrapolate, up to a step ahead).
// A jump of more than 1 unit in one step (a reset, a teleport) is shown at once.
class FixedUpdateRenderInterpolator final : public qm::Component {
    QM_COMPONENT(FixedUpdateRenderInterpolator)

public:
    qm::Ref<qm::GameObject> m_ActualMover;
    SpriteInterpolation m_SpriteInterpolation = SpriteInterpolation::Interpolate;

    qm::Vec3 m_LastFixedUpdatePosition;
    qm::Vec3 m_CurrentFixedUpdatePosition;
    qm::Vec3 m_LastDisplacement;
    qm::Quat m_LastFixedUpdateRotation;
    qm::Quat m_CurrentFixedUpdateRotation;
    qm::Quat m_LastRotation;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void physicsStep() override;
    void lateUpdate() override;
};
