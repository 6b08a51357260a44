#include "game/collision/capsule_volume_integrity.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/math/vec2.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/collision/execution_order.h"

using qm::Vec2;
using qm::Vec3;

namespace {

// How far past the expected contact the push-out ray and the squeeze rays look.
constexpr float kPushOutReach = 0.1f;
constexpr float kSqueezeReach = 0.05f;
constexpr float kDiagonalSqueezeReach = 0.01f;

}  // namespace

int CapsuleVolumeIntegrity::executionOrder() const { return CollisionExecutionOrder::kVolumeIntegrity; }

void CapsuleVolumeIntegrity::visitFields(qm::FieldVisitor& v) {
    v.field("m_RigidBody", m_RigidBody);
    v.field("m_ControlledCollider", m_ControlledCollider);
    v.field("m_CapsuleCollider", m_CapsuleCollider);
    v.field("m_CheckDistance", m_CheckDistance);
    v.field("m_SquishRadius", m_SquishRadius);
    v.field("m_IsActive", m_IsActive);
    v.field("m_IsBeingSquished", m_IsBeingSquished);
    v.field("m_bian", m_bian);
    v.field("m_hengBian", m_hengBian);
}

void CapsuleVolumeIntegrity::start() {
    if (!m_RigidBody) m_RigidBody = getComponent<qm::Rigidbody>();
    if (!m_ControlledCollider) m_ControlledCollider = getComponent<ControlledCapsuleCollider>();
    if (!m_CapsuleCollider) m_CapsuleCollider = getComponent<qm::CapsuleCollider>();
    if (!m_ControlledCollider || !m_CapsuleCollider || !m_RigidBody) {
        qm::Log::error("Missing references on CapsuleVolumeIntegrity");
        setEnabled(false);
        return;
    }
    m_CapsuleCollider->setRadius(m_ControlledCollider->GetRadius());
    m_SetUp = true;
}

void CapsuleVolumeIntegrity::SetCollisionActive(bool a) {
    m_IsActive = a;
    m_IsBeingSquished = false;
}

void CapsuleVolumeIntegrity::setRadius(float a) {
    if (qm::CapsuleCollider* capsule = m_CapsuleCollider.get()) capsule->setRadius(a);
}

void CapsuleVolumeIntegrity::physicsStep() {
    ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    if (!m_SetUp || !collider) return;
    if (m_IsActive) {
        collider->CheckForUpdatedPosition();
        m_IsBeingSquished = collider->GetCapsuleTransform().IsBeingSquished(m_SquishRadius);
    } else {
        m_IsBeingSquished = false;
    }
    if (qm::CapsuleCollider* capsule = m_CapsuleCollider.get())
        capsule->setHeight(collider->GetLength() + 2.0f * collider->GetRadius());
    if (qm::Rigidbody* body = m_RigidBody.get()) body->movePosition(transform().position());
}

void CapsuleVolumeIntegrity::onCollisionEnter(const qm::Collision& a_Collision) { ExamineContacts(a_Collision); }

void CapsuleVolumeIntegrity::onCollisionStay(const qm::Collision& a_Collision) { ExamineContacts(a_Collision); }

void CapsuleVolumeIntegrity::ExamineContacts(const qm::Collision& a_Collision) {
    ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    if (!m_SetUp || !m_IsActive || !enabled() || !collider) return;
    m_bian = false;
    for (const qm::ContactPoint& contact : a_Collision.contacts) {
        // The squeeze is judged where the push puts the character, also when something
        // behind it holds the character where it is.
        const Vec3 held = PushOut(contact.point, contact.normal, contact.separation);
        TestSqueeze(contact.normal, collider->GetCapsuleTransform().GetPosition() + held);
        collider->setHengbian(m_hengBian);
    }
}

Vec3 CapsuleVolumeIntegrity::PushOut(Vec3 a_Point, Vec3 a_Normal, float a_Separation) {
    ControlledCapsuleCollider& collider = *m_ControlledCollider;
    // Pulled back from the other body's surface, the ray meets the character's own body.
    // When the other body pressed deeper than the check distance that point lies inside
    // the character, where a ray cannot see it; the ray then starts further back by the
    // depth and the distance is measured from the pulled-back point as before (it may be
    // negative), so the push still ends the character's surface outside the other body.
    const float lead = std::max(0.0f, -a_Separation);
    const Vec3 origin = a_Point - a_Normal * a_Separation - a_Normal * m_CheckDistance;
    qm::RaycastHit hit;
    const qm::LayerMask own = qm::LayerMask::only(gameObject().layer());
    if (!qm::PhysicsWorld::of(world()).raycast(origin - a_Normal * lead, a_Normal, hit,
                                               m_CheckDistance + kPushOutReach + lead, own))
        return Vec3::zero();
    const float distance = hit.distance - lead;
    if (distance > m_CheckDistance) return Vec3::zero();
    // The push stays in the game plane and never drives the body into another solid (down
    // through the floor under a block that crushes it): the body then stays pressed, which
    // the squish test reports.
    Vec3 push = a_Normal * (m_CheckDistance - distance);
    push.z = 0.0f;
    if (!collider.GetCapsuleTransform().CanMove(push, false)) return push;
    collider.GetCapsuleTransform().Move(push);
    collider.UpdateContextInfo();
    return Vec3::zero();
}

void CapsuleVolumeIntegrity::TestSqueeze(Vec3 a_Normal, Vec3 a_Center) {
    ControlledCapsuleCollider& collider = *m_ControlledCollider;
    const float r = collider.GetRadius();
    const float halfLength = collider.GetLength() * 0.5f;
    const Vec3 center = a_Center;
    const qm::LayerMask others = qm::LayerMask::all().without(gameObject().layer());
    qm::PhysicsWorld& physics = qm::PhysicsWorld::of(world());
    qm::RaycastHit hit;
    // Something on the far side within the body means the character is pressed between two.
    if (a_Normal.x != 0.0f && a_Normal.y == 0.0f) {
        if (physics.raycast(center, a_Normal, hit, r + kSqueezeReach, others) && hit.distance < r) {
            qm::Log::info("bianX");
            m_bian = true;
            m_hengBian = true;
        }
    } else if (a_Normal.x == 0.0f && a_Normal.y != 0.0f) {
        if (physics.raycast(center, a_Normal, hit, r + halfLength + kSqueezeReach, others) &&
            hit.distance < r + halfLength) {
            qm::Log::info("bianY");
            m_bian = true;
        }
    } else {
        const float reach = Vec2(r + halfLength, r).length();
        if (physics.raycast(center, a_Normal, hit, reach + kDiagonalSqueezeReach, others) && hit.distance < reach)
            qm::Log::info("bianXY");
    }
}
