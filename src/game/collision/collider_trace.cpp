/*
 * Writes the state of one capsule collider into a JSON trace line, for comparison from step to
 * step. The pose and velocities come first, then the contact records through writeContext, then
 * the flags of the volume guard on the same object. The contact values are read as the last
 * context refresh left them; no cast is made here.
 */
#include "game/collision/collider_trace.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/collision/controlled_capsule_collider.h"

namespace {

nlohmann::json vec(qm::Vec2 v) { return qm::traceVec(v.x, v.y); }
nlohmann::json vec(qm::Vec3 v) { return qm::traceVec(v.x, v.y, v.z); }

void writeContext(ControlledCapsuleCollider& collider, nlohmann::json& line) {
    const CGroundedInfo& ground = collider.GetGroundedInfo();
    line["grounded"] = ground.m_IsGrounded;
    line["groundPoint"] = vec(ground.GetPoint());
    line["groundNormal"] = vec(ground.GetNormal());
    line["dangling"] = ground.IsDangling();

    const CSideCastInfo& side = collider.GetSideCastInfo();
    line["hasHitSide"] = side.m_HasHitSide;
    // The collider calls a wall partially touched from a count of 2 and completely touched from 3.
    line["wallCastCount"] = side.m_WallCastCount;
    line["sideNormal"] = vec(side.GetSideNormal());
    line["sideDistance"] = qm::traceNumber(side.GetDistance());

    const CEdgeCastInfo& edge = collider.GetEdgeCastInfo();
    line["edge"] = edge.m_HasHitEdge;
    line["edgePoint"] = vec(edge.GetEdgePoint());
    line["edgeUp"] = vec(edge.GetUpDirection());
    line["proposedHead"] = vec(edge.GetProposedHeadPoint());
    line["wallNormal"] = vec(edge.GetWallNormal());
}

}  // namespace

void writeColliderTrace(qm::World& world, nlohmann::json& line) {
    ControlledCapsuleCollider* collider = world.findObjectOfType<ControlledCapsuleCollider>();
    if (!collider) return;
    // This getter first adopts a position set from outside, so the traced pose can be newer than
    // the contact values written below.
    const CapsuleTransform& pose = collider->GetCapsuleTransform();
    line["pos"] = vec(pose.GetPosition());
    line["vel"] = vec(collider->GetVelocity());
    line["prevVel"] = vec(collider->GetPreviousVelocity());
    line["len"] = qm::traceNumber(pose.GetLength());
    line["up"] = vec(pose.GetUpDirection());
    writeContext(*collider, line);
    line["collisions"] = collider->GetCollisionInfo().size();

    const CapsuleVolumeIntegrity* guard = collider->getComponent<CapsuleVolumeIntegrity>();
    // Without a guard the three flags are written as false rather than left out, so the line keeps
    // the same fields.
    line["squished"] = guard && guard->IsBeingSquished();
    line["bian"] = guard && guard->isBian();
    line["hengBian"] = guard && guard->isHengBian();
}
