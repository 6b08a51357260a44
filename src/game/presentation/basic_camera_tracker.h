#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

class ControlledCollider;

// Sits on the camera object: moves it towards a follow point at a fixed offset from a
// target (normally the character) with a first-order approach, eases the orthographic
// half-height towards the wanted zoom, and can lock itself once it has arrived. Modes 1 and
// 2 hold one side: the camera does not scroll back while the follow point lies behind it.
class BasicCameraTracker final : public qm::Component {
    QM_COMPONENT(BasicCameraTracker)

public:
    // --- designer-tunable ---
    qm::Ref<qm::GameObject> m_Target;
    float m_InterpolationFactor = 4.0f;
    float m_InterpolationFactorZ = 2.0f;
    bool m_UseFixedUpdate = false;
    qm::Ref<qm::GameObject> GTarget;
    int Mode = 0;

    // --- public, written by the level flow and the camera zones ---
    float m_ZDistance = 10.0f;
    float m_XDistance = 5.0f;
    float m_yDistance = 0.0f;
    bool LockCamera = false;
    float yfactor = 1.0f;
    bool changingCamera = false;
    bool skyMode = false;

    // --- runtime ---
    // The target at creation, which the tracker returns to.
    qm::Ref<qm::GameObject> tempTarget;
    qm::Vec3 diff;

    void setTarget(qm::GameObject* obj) { m_Target = obj; }
    void correctTarget();
    void setGTarget(qm::GameObject* t) { GTarget = t; }
    qm::GameObject* getGTarget() const { return GTarget.get(); }
    void SetFactor(float a) { m_InterpolationFactor = a; }
    float GetFactor() const { return m_InterpolationFactor; }
    void setMode(int a) { Mode = a; }
    int getMode() const { return Mode; }
    void resetCamera(float a, float b, float c);
    void changeUpdateMode(bool a);
    void LockTheCamera(bool a, bool b);
    // Squared 2D distance from the follow point (ignoring the height anchor) to the camera.
    float DistanceWithTarget() const;

    ControlledCollider* GetTargetCollider() const;
    void Interpolate(float a_DeltaTime);

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void physicsStep() override;
    void lateUpdate() override;

private:
    bool IsFrozen() const { return LockCamera || skyMode; }
    // diff.x after the one-sided modes, which may end themselves.
    void ApplyOneSidedMode();
    void ApplyZoom(float a_DeltaTime);

    qm::Ref<ControlledCollider> m_targetCollider;
};
