/*
 * Moves the capsule through timed poses while keeping it and the path attached to an optional
 * moving reference. FixedUpdateModule first carries both with the reference, then completes the
 * nodes whose time is up, then applies the elapsed part of the current node. m_TransitionStartTime
 * marks where the current node began, while m_StartTime covers the whole run and helps
 * EndModuleImpl decide whether the final pose is due.
 */
#include "game/control/grounded_animated_ability_module.h"

#include "engine/core/transform.h"
#include "game/collision/capsule_movement_path_node.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Quat;
using qm::Vec3;

void GroundedAnimatedAbilityModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_Path.Clear();
    m_StartTime = m_TransitionStartTime = Now();
    m_WasInterrupted = false;
}

void GroundedAnimatedAbilityModule::StartModuleImpl() {
    m_StartTime = m_TransitionStartTime = Now();
    m_WasInterrupted = false;
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) collider->SetVelocity(qm::Vec2::zero());
}

qm::Transform* GroundedAnimatedAbilityModule::GetReferenceTransform() const {
    return m_ReferencePoint ? m_ReferencePoint->m_Transform.get() : nullptr;
}

MovingColPoint& GroundedAnimatedAbilityModule::GetOrCreateReferencePoint() {
    if (!m_ReferencePoint) m_ReferencePoint.emplace();
    return *m_ReferencePoint;
}

// Needs a live reference, and has to be read before FollowReference records the new position.
Vec3 GroundedAnimatedAbilityModule::ReferenceShift() const {
    return GetReferenceTransform()->position() - m_ReferencePoint->m_PrevPoint;
}

// Compares only the up directions, so an object spinning about its own up axis gives no turn.
Quat GroundedAnimatedAbilityModule::ReferenceTurn() const {
    return Quat::fromTo(m_ReferencePoint->m_PrevRot * Vec3::up(), GetReferenceTransform()->rotation() * Vec3::up());
}

// The capsule and the path are carried rigidly: shifted with the reference, then turned
// about where the reference is now. The capsule's offset is taken from where it stands at
// this step (the path moved it since the last one), always as capsule minus reference, the
// way the climb's start records it.
bool GroundedAnimatedAbilityModule::FollowReference() {
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    MovingColPoint& reference = *m_ReferencePoint;
    qm::Transform& object = *GetReferenceTransform();
    const Vec3 shift = ReferenceShift();
    const Quat turn = ReferenceTurn();
    reference.m_PointRelativeToThis = collider.GetCapsuleTransform().GetPosition() - reference.m_PrevPoint;
    CapsuleTransform copy = collider.GetCapsuleTransformCopy();
    copy.Move(shift);
    m_Path.Move(shift);
    copy.Rotate(turn * copy.GetUpDirection(), RotateMethod::FromCenter);
    m_Path.Rotate(turn, object.position());
    // The rotation above was about the capsule's own center, so this adds the orbit around the
    // reference. An offset of (1, 0) and a quarter turn counterclockwise give a move of (0, 1) -
    // (1, 0) = (-1, 1).
    copy.Move(turn * reference.m_PointRelativeToThis - reference.m_PointRelativeToThis);
    // Recorded even when the carried pose is blocked, because the path has already been moved;
    // otherwise the next call would apply the same shift and turn to it twice.
    reference.m_PrevPoint = object.position();
    reference.m_PrevRot = object.rotation();
    if (!copy.CanExistHere()) return false;
    collider.ApplyCapsuleTransform(copy);
    return true;
}

bool GroundedAnimatedAbilityModule::AdvancePassedNodes(float& io_Elapsed) {
    CapsuleTransform& pose = GetControlledCollider()->GetCapsuleTransform();
    while (!m_Path.IsDone() && m_Path.m_CurrentPathNode) {
        const CapsuleMovementPathNode& node = *m_Path.m_CurrentPathNode;
        if (node.m_Duration != 0.0f && Now() - m_TransitionStartTime < node.m_Duration) break;
        if (!node.CanApplyEntireMovement(pose)) return false;
        m_TransitionStartTime += node.m_Duration;
        node.ApplyEntireMovement(pose);
        io_Elapsed -= node.m_Duration;
        m_Path.IncrementCurrentNode();
    }
    return true;
}

void GroundedAnimatedAbilityModule::FixedUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    float elapsed = Now() - m_TransitionStartTime;
    if (GetReferenceTransform() && !FollowReference()) {
        m_WasInterrupted = true;
        return;
    }
    collider->SetVelocity(qm::Vec2::zero());
    if (!AdvancePassedNodes(elapsed)) {
        m_WasInterrupted = true;
        return;
    }
    CapsuleTransform& pose = collider->GetCapsuleTransform();
    if (!m_Path.CanApplyMotion(pose, elapsed)) {
        m_WasInterrupted = true;
        return;
    }
    m_Path.ApplyMotion(pose, elapsed);
    collider->UpdateContextInfo();
}

// A path that ran its full time ends exactly on its last pose, carried along with the
// reference; one that ends early leaves the capsule where it is.
void GroundedAnimatedAbilityModule::EndModuleImpl() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (collider && (Now() - m_StartTime >= m_Path.GetTotalTime() || m_Path.IsDone())) {
        // FollowReference has already carried the path up to the last recorded pose, so only the
        // movement since then is added.
        if (qm::Transform* reference = GetReferenceTransform()) {
            m_Path.Move(ReferenceShift());
            m_Path.Rotate(ReferenceTurn(), reference->position());
        }
        m_Path.ApplyFinalNode(collider->GetCapsuleTransform());
        collider->UpdateContextInfo();
    }
    m_Path.Clear();
}
