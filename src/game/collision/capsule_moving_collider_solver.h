#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/collision/moving_col_point.h"

class ControlledCapsuleCollider;

// Carries the character along with whatever it stands on or clings to. Contact points
// registered during the character's step are pinned to the touched objects; in its own
// step, after the level geometry has moved, the solver moves and turns the capsule by what
// each pinned point did, then forgets the points. It remembers the last movement it
// imparted so that the character can keep the platform's speed when it lets go.
class CapsuleMovingColliderSolver final : public qm::Component {
    QM_COMPONENT(CapsuleMovingColliderSolver)

public:
    void AddColPoint(qm::Transform* a_Parent, qm::Vec3 a_Point, qm::Vec3 a_Normal);
    // Forgets every registered point without letting go.
    void ClearColPoints() { m_ColPoints.clear(); }
    void clearLastMovement() { m_LastMovement = qm::Vec3::zero(); }

    qm::Vec3 GetLastMovement() const { return m_LastMovement; }
    const std::vector<MovingColPoint>& GetColPoints() const { return m_ColPoints; }
    int GetPreviousAmountOfColPoints() const { return m_PreviousAmountOfColPoints; }
    ControlledCapsuleCollider* GetControlledCollider() const;

    // Designer-tunable fields.
    qm::Ref<ControlledCapsuleCollider> m_ControlledCollider;
    bool m_ApplyRotationCorrection = true;
    bool m_ApplyLastMovementAsVelocity = false;
    bool m_DisableDownwardsLastMovement = false;
    bool m_UseEscapeAcceleration = false;
    float m_EscapeAcceleration = 10.0f;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void physicsStep() override;
    void onParticleCollision(qm::GameObject& a_Emitter) override;

private:
    // What one point did since registration.
    struct PointMotion {
        qm::Vec3 delta;
        qm::Quat turn;
        qm::Vec3 swing;
    };

    PointMotion Measure(const MovingColPoint& a_Point) const;
    // Does the contact accelerate away from the character hard enough to let go?
    bool ShouldEscape(qm::Vec3 a_Total) const;
    void Apply(const std::vector<PointMotion>& a_Motions);
    void ExitColpoints();
    void DropDestroyedPoints();

    std::vector<MovingColPoint> m_ColPoints;
    std::vector<PointMotion> m_Motions;  // this step's, kept for its capacity
    int m_PreviousAmountOfColPoints = 0;
    qm::Vec3 m_LastMovement;
};
