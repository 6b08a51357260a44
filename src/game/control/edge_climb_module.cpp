/*
 * Carries the character from a touched ledge up onto its top along a path of capsule poses: grab,
 * rise, stand, walk. CanStartClimb builds m_Path and checks that it is free, so a start relies on
 * the path from that test. During the climb a marker object parented to the ledge serves as the
 * reference, which lets the climb follow a moving ledge; EndModuleImpl destroys it.
 */
#include "game/control/edge_climb_module.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/collision/c_edge_cast_info.h"
#include "game/collision/c_state.h"
#include "game/collision/capsule_movement_path_node.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec3;

void EdgeClimbModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_MoveUpTime", m_MoveUpTime, "Seconds of the upward move");
    v.field("m_MoveSideTime", m_MoveSideTime, "Seconds of the move onto the ledge");
    v.field("m_MoveUpMargin", m_MoveUpMargin, "Clearance of the lower sphere above the ledge at the top of the rise");
    v.field("m_MoveSideDistance", m_MoveSideDistance, "How far the character moves onto the ledge");
}

// An active climb is not held to the start conditions: it moves the capsule away from the contact
// they require, and testing them would rebuild m_Path halfway through.
bool EdgeClimbModule::IsApplicable() { return GetIsActive() ? IsClimbGoingOn() : CanStartClimb(); }

bool EdgeClimbModule::CanStartClimb() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || !collider.IsTouchingEdge()) return false;
    const CEdgeCastInfo& edge = collider.GetEdgeCastInfo();
    // The wall normal points away from the wall, so its negative is the push towards it: for a
    // wall on the right, normal (-1, 0), the stick must point right.
    if (!IsMoving(DirectionInput::Direction::Up) && !IsMoveInDirection(-To2D(edge.GetWallNormal()))) return false;
    // A ledge top at or beyond the maximum grounded angle is refused, as the character could not
    // stand there.
    if (Vec3::angle(edge.GetEdgeNormal(), Vec3::up()) >= collider.GetMaxGroundedAngle()) return false;
    GeneratePath();
    return m_Path.IsPossible(collider.GetCapsuleTransform());
}

bool EdgeClimbModule::IsClimbGoingOn() const {
    const ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return false;
    const qm::Transform* reference = GetReferenceTransform();
    const Vec3 up = reference ? reference->up() : Vec3::up();
    // The climb also ends when the ledge's object tilts to the grounded limit. Without a reference
    // the angle is zero and only time, path and interruption count.
    return Vec3::angle(up, Vec3::up()) < collider->GetMaxGroundedAngle() && !m_WasInterrupted &&
           Now() - m_StartTime < m_Path.GetTotalTime() && !m_Path.IsDone();
}

void EdgeClimbModule::GeneratePath() {
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const CEdgeCastInfo& edge = collider.GetEdgeCastInfo();
    m_Path.Clear();
    // Planning works on a copy, so testing a climb never moves the real capsule.
    CapsuleTransform t = collider.GetCapsuleTransformCopy();
    m_Path.CreateFirstNode(t);

    // The grab pose.
    t.SetUpCenter(edge.GetProposedHeadPoint() + edge.GetWallNormal() * 0.03f);
    t.Rotate(edge.GetUpDirection(), RotateMethod::FromTop);
    CapsuleMovementPathNode& grab = m_Path.DuplicateAndAddLastNode();
    grab.CopyFromTransform(t);
    // A duration of zero adds no time to the path; the rise and the walk have their own settings.
    grab.m_Duration = 0.0f;

    // Rise along the capsule's axis until the lower sphere clears the ledge.
    CapsuleMovementPathNode& rise = m_Path.DuplicateAndAddLastNode();
    rise.m_Duration = m_MoveUpTime;
    const Vec3 n = edge.GetEdgeNormal();
    // Height along the ledge normal of the lower sphere's lowest point, less the margin. With a
    // centre at 1.0, radius 0.3 and margin 0.1 this is 0.6.
    const float bottom = Vec3::dot(n, t.GetDownCenter()) - collider.GetRadius() - m_MoveUpMargin;
    // Dividing by the dot product turns height along the normal into distance along the capsule's
    // axis. For a ledge at 2.0 and an upright capsule, k is 1.4: the centre ends at 2.4 and the
    // sphere's lowest point at 2.1, the margin above the ledge.
    const float k = (Vec3::dot(n, edge.GetEdgePoint()) - bottom) / Vec3::dot(n, t.GetUpDirection());
    rise.m_Position += t.GetUpDirection() * k;
    // Applying each node to t lets the next one be worked out from where this one ends.
    rise.ApplyEntireMovement(t);

    // Stand up on the ledge.
    CapsuleMovementPathNode& stand = m_Path.DuplicateAndAddLastNode();
    stand.m_Duration = 0.0f;
    stand.m_UpDirection = GetCharacterController()->GetAlignsToGround() ? n : Vec3::up();
    stand.m_RotateMethod = RotateMethod::FromBottom;
    stand.ApplyEntireMovement(t);
    // Turning about the bottom can shift the capsule's position, so the node takes over the
    // position t ended up with, and the walk starts from there.
    stand.m_Position = t.GetPosition();

    // Walk onto it.
    CapsuleMovementPathNode& walk = m_Path.DuplicateAndAddLastNode();
    walk.m_Duration = m_MoveSideTime;
    walk.m_Position += CState::GetDirectionAlongNormal(-edge.GetWallNormal(), n) * m_MoveSideDistance;
    walk.ApplyEntireMovement(t);
}

void EdgeClimbModule::AttachReferenceToEdge() {
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    CEdgeCastInfo& edge = collider.GetEdgeCastInfo();
    // A marker left from an earlier start is destroyed before m_Marker is overwritten, or nothing
    // here would remove it.
    if (qm::GameObject* old = m_Marker.get()) world().destroy(*old);
    qm::GameObject& marker = world().createObject("EdgeClimbMarker");
    marker.transform().setPosition(edge.GetEdgePoint());
    if (qm::Transform* ledge = edge.GetEdgeTransform()) marker.transform().setParent(ledge, true);
    m_Marker = &marker;
    MovingColPoint& reference = GetOrCreateReferencePoint();
    reference.m_Transform = &marker.transform();
    // The previous pose starts as the marker's current one, so the first comparison shows no
    // movement of the ledge.
    reference.m_PrevPoint = marker.transform().position();
    reference.m_PrevRot = marker.transform().rotation();
    reference.m_Normal = edge.GetEdgeNormal();
    reference.m_PointRelativeToThis = collider.GetCapsuleTransform().GetPosition() - edge.GetEdgePoint();
}

void EdgeClimbModule::StartModuleImpl() {
    GroundedAnimatedAbilityModule::StartModuleImpl();
    if (GetControlledCollider()) AttachReferenceToEdge();
}

void EdgeClimbModule::EndModuleImpl() {
    // Worked out before the base class's end runs, so nothing changed there can affect the answer.
    const bool completed = Now() - m_StartTime >= m_Path.GetTotalTime() || m_Path.IsDone();
    GroundedAnimatedAbilityModule::EndModuleImpl();
    ControlledCapsuleCollider* collider = GetControlledCollider();
    // Only a completed climb stops the character; an interrupted one keeps its velocity.
    if (collider && !m_WasInterrupted && completed) collider->SetVelocity(qm::Vec2::zero());
    if (qm::GameObject* marker = m_Marker.get()) world().destroy(*marker);
    m_Marker = nullptr;
}

// With m_MoveUpTime at 0.3, the state is "WallRun" at 0.2 seconds and "Run" at 0.4.
std::string EdgeClimbModule::GetSpriteState() { return Now() - m_StartTime < m_MoveUpTime ? "WallRun" : "Run"; }
