/*
 * Moves the capsule with the objects it touches. AddColPoint stores contacts relative to their
 * objects; physicsStep measures what each contact did since then, decides whether the character is
 * thrown off, applies the motions and empties the list. Contacts therefore have to be registered
 * anew before each step that should carry the character. m_LastMovement and
 * m_PreviousAmountOfColPoints link one step to the next: they supply the speed to hand over on
 * release and the comparison for the escape test.
 */
#include "game/collision/capsule_moving_collider_solver.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/collision/character_death_handler.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/collision/execution_order.h"

using qm::Quat;
using qm::Vec3;

int CapsuleMovingColliderSolver::executionOrder() const { return CollisionExecutionOrder::kMovingColliderSolver; }

ControlledCapsuleCollider* CapsuleMovingColliderSolver::GetControlledCollider() const { return m_ControlledCollider.get(); }

void CapsuleMovingColliderSolver::visitFields(qm::FieldVisitor& v) {
    v.field("m_ControlledCollider", m_ControlledCollider);
    v.field("m_ApplyRotationCorrection", m_ApplyRotationCorrection);
    v.field("m_ApplyLastMovementAsVelocity", m_ApplyLastMovementAsVelocity);
    v.field("m_DisableDownwardsLastMovement", m_DisableDownwardsLastMovement);
    v.field("m_UseEscapeAcceleration", m_UseEscapeAcceleration);
    v.field("m_EscapeAcceleration", m_EscapeAcceleration);
}

void CapsuleMovingColliderSolver::awake() {
    if (!m_ControlledCollider) m_ControlledCollider = getComponent<ControlledCapsuleCollider>();
}

void CapsuleMovingColliderSolver::start() {
    // Objects built in code may add the collider after the solver.
    if (!m_ControlledCollider) m_ControlledCollider = getComponent<ControlledCapsuleCollider>();
}

void CapsuleMovingColliderSolver::AddColPoint(qm::Transform* a_Parent, Vec3 a_Point, Vec3 a_Normal) {
    ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    if (!a_Parent || !collider) return;
    if (a_Parent->gameObject().compareTag("NoCollider")) return;
    collider->CheckForUpdatedPosition();
    MovingColPoint point;
    point.m_Transform = a_Parent;
    // Kept in the object's own space, so the same spot on it can be found again after the object
    // has moved or turned.
    point.m_LocalPoint = a_Parent->inverseTransformPoint(a_Point);
    point.m_LocalRot = a_Parent->rotation().inverse();
    point.m_PrevPoint = point.CurrentPoint();
    point.m_PrevRot = point.CurrentRotation();
    point.m_Normal = a_Normal;
    point.m_PointRelativeToThis = a_Point - collider->GetCapsuleTransform().GetPosition();
    m_ColPoints.push_back(point);
}

void CapsuleMovingColliderSolver::DropDestroyedPoints() {
    std::erase_if(m_ColPoints, [](const MovingColPoint& p) { return !p.m_Transform; });
}

void CapsuleMovingColliderSolver::physicsStep() {
    // Measure reads each point's object, so points whose object is gone have to leave the list
    // first.
    DropDestroyedPoints();
    if (m_ColPoints.empty()) {
        // Only the first step without contacts after a carried one counts as letting go; the count
        // is then zeroed so the release happens once.
        if (m_PreviousAmountOfColPoints > 0) ExitColpoints();
        m_PreviousAmountOfColPoints = 0;
        m_LastMovement = Vec3::zero();
        return;
    }
    std::vector<PointMotion>& motions = m_Motions;
    motions.clear();
    Vec3 total;
    for (const MovingColPoint& point : m_ColPoints) {
        motions.push_back(Measure(point));
        // Swing is subtracted because Apply takes it back out of the pose, so the total is the net
        // movement of the capsule's center.
        total += motions.back().delta - motions.back().swing;
    }
    if (ShouldEscape(total)) {
        // With the list empty, Apply moves nothing and records a count of 0, so the next step
        // without contacts does not release a second time. ExitColpoints has to run before
        // m_LastMovement is overwritten, because it hands over the previous step's movement.
        m_ColPoints.clear();
        ExitColpoints();
    }
    m_LastMovement = total;
    Apply(motions);
    m_ColPoints.clear();
}

CapsuleMovingColliderSolver::PointMotion CapsuleMovingColliderSolver::Measure(const MovingColPoint& a_Point) const {
    PointMotion motion;
    motion.delta = a_Point.CurrentPoint() - a_Point.m_PrevPoint;
    motion.turn = Quat::fromTo(a_Point.m_PrevRot * Vec3::up(), a_Point.CurrentRotation() * Vec3::up());
    // Swing is how far the contact would shift when the capsule turns about its center. For an
    // offset of (0, -1) and a quarter turn counterclockwise, the offset becomes (1, 0) and the
    // swing is (1, 1). Moving back by it keeps the capsule's contact on the object's moved point.
    if (m_ApplyRotationCorrection)
        motion.swing = motion.turn * a_Point.m_PointRelativeToThis - a_Point.m_PointRelativeToThis;
    return motion;
}

bool CapsuleMovingColliderSolver::ShouldEscape(Vec3 a_Total) const {
    // Without contacts in the previous step there is no earlier movement to compare with.
    if (!m_UseEscapeAcceleration || m_PreviousAmountOfColPoints <= 0) return false;
    const float dt = time().fixedDeltaTime();
    // This is the velocity difference between two steps. At a step of 0.02, movements of 0.06 and
    // then 0.3 are speeds of 3 and 15, a change of 12, which reaches the default limit of 10.
    Vec3 change = a_Total / dt - m_LastMovement / dt;
    // What presses the character against a contact is the object pushing it: keep only
    // what pulls the object away.
    for (const MovingColPoint& point : m_ColPoints) {
        const float pressing = Vec3::dot(point.m_Normal, change);
        if (pressing > 0.0f) change -= point.m_Normal * pressing;
    }
    return change.length() >= m_EscapeAcceleration;
}

void CapsuleMovingColliderSolver::Apply(const std::vector<PointMotion>& a_Motions) {
    ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    const int count = static_cast<int>(m_ColPoints.size());
    if (collider) {
        for (int i = 0; i < count; ++i) {
            const PointMotion& motion = a_Motions[static_cast<std::size_t>(i)];
            CapsuleTransform& pose = collider->GetCapsuleTransform();  // after the position check
            pose.Move(motion.delta);
            pose.SetUpDirection(motion.turn * pose.GetUpDirection());
            if (m_ApplyRotationCorrection) pose.Move(-motion.swing);
            collider->UpdateContextInfo();
        }
    }
    m_PreviousAmountOfColPoints = count;
}

void CapsuleMovingColliderSolver::ExitColpoints() {
    ControlledCapsuleCollider* collider = m_ControlledCollider.get();
    if (m_ApplyLastMovementAsVelocity && collider) {
        Vec3 movement = m_LastMovement;
        // At a step of 0.02, a movement of (0.1, -0.04) adds a velocity of (5, -2), or (5, 0) with
        // the downward part disabled.
        if (m_DisableDownwardsLastMovement) movement.y = std::max(movement.y, 0.0f);
        collider->SetVelocity(collider->GetVelocity() + movement.xy() / time().fixedDeltaTime());
    }
    m_LastMovement = Vec3::zero();
}

void CapsuleMovingColliderSolver::onParticleCollision(qm::GameObject& a_Emitter) {
    // Fire, rain and similar particle hazards kill the character through the level flow;
    // without one in the scene nothing happens.
    CharacterDeathHandler::Report(world(), "particle", &a_Emitter);
}
