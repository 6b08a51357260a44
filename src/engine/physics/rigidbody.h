#pragma once

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace qm {

// A body that owns the colliders on its object and below it. Only kinematic bodies are
// simulated: a non-kinematic one is accepted, treated as kinematic, with a warning.
class Rigidbody final : public Component {
    QM_COMPONENT(Rigidbody)

public:
    bool isKinematic = true;

    // Moves the body to a pose during the next physics stage (the kinematic way to move).
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);
    Vec3 position() const;

    void visitFields(FieldVisitor& visitor) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    // Logs the fixed warning the first time the body is found non-kinematic.
    void warnIfNotKinematic();

    bool warnedNotKinematic_ = false;
    bool hasTargetPosition_ = false;
    bool hasTargetRotation_ = false;
    Vec3 targetPosition_{};
    Quat targetRotation_{};
};

}  // namespace qm
