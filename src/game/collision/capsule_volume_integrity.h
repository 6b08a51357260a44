#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class CapsuleCollider;
class Collision;
class Rigidbody;
}  // namespace qm

class ControlledCapsuleCollider;

// The character's guard against being pushed into. It keeps a kinematic body with an
// engine capsule in step with the controlled capsule, so that the engine reports contacts
// when another body presses into the character; it pushes the capsule back out of each
// contact and looks whether the character is squeezed between two objects. Each step it
// also tests whether the capsule's thin core overlaps anything (squished).
class CapsuleVolumeIntegrity final : public qm::Component {
    QM_COMPONENT(CapsuleVolumeIntegrity)

public:
    bool IsBeingSquished() const { return m_IsBeingSquished; }
    bool isBian() const { return m_bian; }
    bool isHengBian() const { return m_hengBian; }
    void setSquished(bool a) { m_IsBeingSquished = a; }
    void setbian(bool a) { m_bian = a; }
    void setHengbian(bool a) { m_hengBian = a; }
    void SetCollisionActive(bool a);
    void ToggleCollisionsActive() { m_IsActive = !m_IsActive; }
    bool IsCollisionActive() const { return m_IsActive; }
    // The engine capsule's radius only; the controlled collider keeps its own.
    void setRadius(float a);

    // Designer-set fields; the handles default to the components on the same object.
    qm::Ref<qm::Rigidbody> m_RigidBody;
    qm::Ref<ControlledCapsuleCollider> m_ControlledCollider;
    qm::Ref<qm::CapsuleCollider> m_CapsuleCollider;
    float m_CheckDistance = 0.02f;
    float m_SquishRadius = 0.05f;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void physicsStep() override;
    void onCollisionEnter(const qm::Collision& a_Collision) override;
    void onCollisionStay(const qm::Collision& a_Collision) override;

private:
    void ExamineContacts(const qm::Collision& a_Collision);
    // Pushes the character out of the contact; returns the part of the push that another
    // solid behind the character held back (zero when the push was made or not needed).
    qm::Vec3 PushOut(qm::Vec3 a_Point, qm::Vec3 a_Normal, float a_Separation);
    // Squeeze rays from `a_Center`, the character's center after the push.
    void TestSqueeze(qm::Vec3 a_Normal, qm::Vec3 a_Center);

    bool m_IsActive = true;
    bool m_IsBeingSquished = false;
    bool m_bian = false;
    bool m_hengBian = false;
    bool m_SetUp = false;
};
