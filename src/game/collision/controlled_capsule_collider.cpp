/*
 * Moves a character's capsule through the physics world and refreshes what it touches.
 * UpdateWithVelocity drives a step: it adopts outside position changes, retries a postponed length
 * restore, slides the capsule with TryMove, then recasts for ground, sides and ledge. The pose in
 * m_CapsuleTransform is shared by all of these, so a change of pose leaves the contact records
 * stale until UpdateContextInfo runs. Scene fields must be loaded before awake, which builds the
 * pose from them, and start makes the first refresh.
 */
#include "game/collision/controlled_capsule_collider.h"

#include <string>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/collision/execution_order.h"

using qm::Vec2;
using qm::Vec3;

namespace {

// Limits the slides in one move, for example in a corner that keeps turning the capsule;
// displacement left after the last pass is dropped.
constexpr int kMaxMovePasses = 15;
// A hit this far behind the cast start (as a share of the back-off margin) is ignored.
constexpr float kMinHitShareOfMargin = 0.9f;
constexpr int kPlayerLayer = 31;

}  // namespace

ControlledCapsuleCollider::ControlledCapsuleCollider() { ResetTunables(); }

// Most of these fields have no initialiser in the class, so the constructor depends on this
// method; a new tunable needs its value here too.
void ControlledCapsuleCollider::ResetTunables() {
    m_MinimumViableVelocity = 0.01f;
    m_CapsuleMovingColliderSolver = nullptr;
    m_Length = 1.5f;
    m_Radius = 0.25f;
    m_MaximumGroundedAngle = 45.5f;
    m_MaximumWallAngle = 105.5f;
    m_MaxGrabAngle = 45.5f;
    m_MaxEdgeAlignAngle = 105.5f;
    m_GroundedCheckDistance = 0.05f;
    m_SideCastDistance = 0.05f;
    m_WallCastDistance = 0.05f;
    m_EdgeCastHorizontalDistance = 0.07f;
    m_EdgeCastVerticalDistance = 0.4f;
    m_EdgeAlignProbeDistance = 1.0f;
    m_MovementCapsuleCastMargin = 0.5f;
    m_GroundedMargin = 0.05f;
    m_SideCastMargin = 0.05f;
    m_WallCastMargin = 0.25f;
    m_EdgeCastVerticalMargin = 0.05f;
    m_RotateCastMargin = 0.02f;
    m_ResizeCastMargin = 0.02f;
    m_OptionalMoveCastMargin = 0.04f;
    m_hengbian = false;
}

void ControlledCapsuleCollider::Reset() {
    ResetTunables();
    ApplyEditorLayerDefaults();
}

void ControlledCapsuleCollider::ApplyEditorLayerDefaults() {
    qm::GameObject& object = gameObject();
    // The layer has to change before the mask is built. An object on "Default" moves to 31 and the
    // mask then leaves out 31; in the other order the mask would still contain 31 and the
    // capsule's casts could hit its own object.
    if (world().project().layerToName(object.layer()) == "Default") object.setLayer(kPlayerLayer);
    m_LayerMask = qm::LayerMask::all().without(object.layer());
    m_LayerMaskGiven = true;
}

int ControlledCapsuleCollider::executionOrder() const { return CollisionExecutionOrder::kControlledCollider; }

void ControlledCapsuleCollider::visitFields(qm::FieldVisitor& v) {
    // The mask is compared around the base class's visit to learn whether the visit supplied one.
    // A visit that leaves the value as it was does not set the flag, so awake may still apply the
    // defaults.
    const qm::LayerMask before = m_LayerMask;
    ControlledCollider::visitFields(v);
    if (m_LayerMask != before) m_LayerMaskGiven = true;

    v.header("General capsule settings");
    v.field("m_MinimumViableVelocity", m_MinimumViableVelocity, "Minimum velocity to still try to move with");
    v.field("m_CapsuleMovingColliderSolver", m_CapsuleMovingColliderSolver, "The solver for moving colliders");
    v.field("m_Length", m_Length,
            "Length of the capsule when starting, length is from center of upper hemisphere to center of lower "
            "hemisphere, not including radius");
    v.field("m_Radius", m_Radius, "Radius of the collider");
    v.field("m_MaximumGroundedAngle", m_MaximumGroundedAngle,
            "The maximum angle a character can still walk on (from straight up)");
    v.field("m_MaximumWallAngle", m_MaximumWallAngle,
            "The maximum angle a character can still align to a wall with (from straight up)");
    v.field("m_MaxGrabAngle", m_MaxGrabAngle,
            "The maximum angle a character can still grab onto edge with (from straight up)");
    v.field("m_MaxEdgeAlignAngle", m_MaxEdgeAlignAngle,
            "The maximum angle a character can align with when hanging onto edge (from straight up)");

    v.header("Distances for casting");
    v.field("m_GroundedCheckDistance", m_GroundedCheckDistance,
            "Distance the grounded check will check for surfaces that could ground the collider");
    v.field("m_SideCastDistance", m_SideCastDistance,
            "Distance the sidecast will check for hitting any surface on the side");
    v.field("m_WallCastDistance", m_WallCastDistance,
            "Distance the wallcasts will check for surfaces that would be walls");
    v.field("m_EdgeCastHorizontalDistance", m_EdgeCastHorizontalDistance,
            "Distance the edgecast will start horizontally from the collider to check for colliders to grab");
    v.field("m_EdgeCastVerticalDistance", m_EdgeCastVerticalDistance,
            "Distance the edgecast will go down to check for colliders to grab");
    v.field("m_EdgeAlignProbeDistance", m_EdgeAlignProbeDistance,
            "Distance the controller will cast to check for surface to align with");

    v.header("Margins for casting");
    v.field("m_MovementCapsuleCastMargin", m_MovementCapsuleCastMargin,
            "Margin the capsule moves back before casting in movement direction (prevents missing colliders already "
            "touching this)");
    v.field("m_GroundedMargin", m_GroundedMargin,
            "Margin for the grounded check to start higher (prevents missing colliders already touching this)");
    v.field("m_SideCastMargin", m_SideCastMargin,
            "Margin the capsule radius shrinks by when casting it (prevents zero distance collisions)");
    v.field("m_WallCastMargin", m_WallCastMargin,
            "Margin the wallcasts start from within the collider (prevents missing colliders already touching this)");
    v.field("m_EdgeCastVerticalMargin", m_EdgeCastVerticalMargin,
            "Margin the edgecasts starts up from the cast point (prevents missing colliders already touching the grab "
            "point)");

    v.header("Margins for collider shape");
    v.field("m_RotateCastMargin", m_RotateCastMargin,
            "Margin to shrink the capsulecast by when checking if rotation is possible");
    v.field("m_ResizeCastMargin", m_ResizeCastMargin,
            "Margin to shrink the capsulecast by when checking if resizing is possible");
    v.field("m_OptionalMoveCastMargin", m_OptionalMoveCastMargin,
            "Margin to shrink the capsulecast by when checking if moving is possible (for non-essential movement)");

    v.field("m_hengbian", m_hengbian);
}

void ControlledCapsuleCollider::awake() {
    if (!m_LayerMaskGiven) ApplyEditorLayerDefaults();
    m_State.Init(*this);
    m_PrevLength = m_Length;
    m_CapsuleTransform.SetLength(m_Length, CapsuleResizeMethod::FromCenter, CapsuleResizeMethod::None);
    m_CapsuleTransform.m_CapsuleCollider = this;
    m_CapsuleTransform.SetPosition(transform().position());
    m_CapsuleTransform.SetUpDirection(transform().up());
}

void ControlledCapsuleCollider::start() {
    UpdateContextInfo();
    // The default mask leaves out the object's own layer, so this catches a mask given by the
    // scene or by code, or a layer changed after awake.
    if (m_LayerMask.contains(gameObject().layer())) ReportSelfHittingMask();
}

void ControlledCapsuleCollider::ReportSelfHittingMask() const {
    const int layer = gameObject().layer();
    std::string name = world().project().layerToName(layer);
    // A layer without a name is reported by its number.
    if (name.empty()) name = std::to_string(layer);
    qm::Log::error("ControlledCapsuleCollider Layermask will hit the player itself! Please uncheck the \"" + name +
                   "\" layer. Untick it in the collision layer mask of the ControlledCapsuleCollider, or move the "
                   "player's scene object to a layer that the mask does not cover.");
}

void ControlledCapsuleCollider::update() { CheckForUpdatedPosition(); }

// Counts calls, not casts, so fetch the world anew for each query; keeping the reference for
// several casts would make the count too low.
qm::PhysicsWorld& ControlledCapsuleCollider::QueryPhysics() {
    ++m_QueryCount;
    return qm::PhysicsWorld::of(world());
}

void ControlledCapsuleCollider::CheckForUpdatedPosition() {
    const Vec3 position = transform().position();
    if (position != m_CapsuleTransform.GetPosition()) m_CapsuleTransform.SetPosition(position);
}

void ControlledCapsuleCollider::SetPosition(Vec3 a_Position) { m_CapsuleTransform.SetPosition(a_Position); }

// Only the up direction survives: a quarter turn about z takes up from (0, 1, 0) to (-1, 0, 0),
// while a spin about the up axis changes nothing.
void ControlledCapsuleCollider::SetRotation(qm::Quat a_Rotation) {
    m_CapsuleTransform.SetUpDirection(a_Rotation * Vec3::up());
}

void ControlledCapsuleCollider::UpdateWithVelocity(Vec2 a_Velocity) {
    CheckForUpdatedPosition();
    // Tried before the move so that the casts below already use the restored length.
    if (IsWaitingToRestoreLength()) RestoreDefaultLength(m_PendingLengthRestore);
    // Velocity is per second and the casts need a distance: with a step of 0.02 s, (3, 0) becomes
    // (0.06, 0, 0).
    const Vec3 displacement = Vec3(a_Velocity) * time().fixedDeltaTime();
    m_Collisions.clear();
    Vec2 surviving = a_Velocity;
    // With collisions off, the whole displacement is applied, the velocity survives unchanged and
    // the collision list stays empty.
    if (!m_CollisionsActive) m_CapsuleTransform.Move(displacement);
    else TryMove(displacement, surviving);
    // The previous velocity is what survived the last move, not what was requested for it.
    m_PrevVelocity = m_Velocity;
    m_Velocity = surviving;
    // The refresh must follow the move, because the ground contact handed to the solver below has
    // to belong to the new position.
    UpdateContextInfo();
    if (IsGrounded()) {
        const CGroundedInfo& ground = m_State.m_GroundedInfo;
        AddColPoint(ground.GetGroundTransform(), ground.GetPoint(), Vec3(ground.GetNormal()));
    }
}

// The returned pointer refers into a_Hits, so it is good only until that vector is changed or cast
// into again.
const qm::RaycastHit* ControlledCapsuleCollider::BlockingHit(const std::vector<qm::RaycastHit>& a_Hits,
                                                             Vec3 a_Movement, float a_MaxDistance) const {
    // With the default margin of 0.5 the limit is 0.45. The cast starts 0.5 behind the capsule, so
    // a surface up to 0.05 behind its real position still blocks, and one further back is ignored.
    const float minDistance = kMinHitShareOfMargin * m_MovementCapsuleCastMargin;
    float best = a_MaxDistance;
    const qm::RaycastHit* found = nullptr;
    // Examined from the last to the first, so the later of two equally near hits wins.
    for (auto it = a_Hits.rbegin(); it != a_Hits.rend(); ++it) {
        const qm::RaycastHit& hit = *it;
        // The negative dot product keeps only surfaces that face the movement; one the capsule
        // slides along gives 0 and does not stop it. The test against zero matters when the margin
        // is 0, where minDistance alone would let through a hit at distance 0.
        if (Vec3::dot(a_Movement, hit.normal) < 0.0f && hit.distance < best && hit.distance > 0.0f &&
            hit.distance >= minDistance) {
            best = hit.distance;
            found = &hit;
        }
    }
    return found;
}

// Despite its name, a_Velocity is the displacement of this step, while o_PureVel is in units per
// second. Each pass casts, moves up to the blocking hit and projects both onto the surface, until
// a cast is clear or too little movement remains.
void ControlledCapsuleCollider::TryMove(Vec3 a_Velocity, Vec2& o_PureVel) {
    const float margin = m_MovementCapsuleCastMargin;
    Vec3 remaining = a_Velocity;
    for (int pass = 1; pass <= kMaxMovePasses; ++pass) {
        // The cast is longer by the margin because it starts that far back: a displacement of 0.06
        // with margin 0.5 gives a cast of 0.56.
        const float distance = remaining.length() + margin;
        const Vec3 direction = remaining.normalized();
        const Vec3 back = direction * margin;
        std::vector<qm::RaycastHit>& hits = m_MoveHits;
        CCState::CorrectCapsuleCastAll(QueryPhysics(), m_CapsuleTransform.GetDownCenter(false) - back,
                                       m_CapsuleTransform.GetUpCenter(false) - back, m_Radius, direction, distance,
                                       m_LayerMask, hits);
        const qm::RaycastHit* hit = BlockingHit(hits, remaining, distance);
        const float best = hit ? hit->distance : distance;
        // Taking the margin off again gives the real travel: a hit at 0.52 allows 0.02. A hit at
        // 0.47 gives -0.03, which moves the capsule back out of the surface.
        const Vec3 free = direction * (best - margin);
        m_CapsuleTransform.Move(free);
        if (!hit) return;

        CapsuleCollisionOccurrance occurrance;
        occurrance.m_Transform = hit->transform;
        occurrance.m_Point = hit->point;
        occurrance.m_Normal = hit->normal;
        // The incoming values must be stored here, before the lines below overwrite both.
        occurrance.m_IncomingVelocity = remaining;
        occurrance.m_IncomingVelocityPure = o_PureVel;

        remaining -= free;
        // The normal turned a quarter in the xy plane: a floor's (0, 1, 0) gives (1, 0, 0), so a
        // remaining (0.04, -0.03, 0) becomes (0.04, 0, 0). The sign of the tangent does not
        // matter, since it enters the projection twice. Any z movement is dropped here.
        const Vec3 tangent = Vec3(hit->normal.y, -hit->normal.x, 0.0f).normalized();
        remaining = tangent * Vec3::dot(remaining, tangent);
        const Vec2 tangent2 = tangent.xy();
        // The same projection in units per second: (3, -4) landing on a flat floor survives as (3,
        // 0).
        o_PureVel = tangent2 * Vec2::dot(o_PureVel, tangent2);

        occurrance.m_OutgoingVelocity = remaining;
        occurrance.m_OutgoingVelocityPure = o_PureVel;
        // This loss includes the distance travelled freely in this pass, because the incoming
        // value was stored before that was subtracted; the pure loss holds only what the
        // projection removed.
        occurrance.m_VelocityLoss = occurrance.m_IncomingVelocity - remaining;
        occurrance.m_VelocityLossPure = occurrance.m_IncomingVelocityPure - o_PureVel;
        m_Collisions.push_back(occurrance);

        // The limit is compared with the displacement left in this step, not with a speed. Written
        // as a negation, it also ends the loop when the length is NaN.
        if (!(remaining.length() > m_MinimumViableVelocity)) return;
    }
}

void ControlledCapsuleCollider::UpdateContextInfo() {
    const CapsuleTransform& pose = m_CapsuleTransform;
    const Vec3 up = pose.GetUpDirection();
    // With the defaults a sphere of radius 0.2 travels 0.75 + 0.05 + 0.05 = 0.85 and so reaches
    // 1.05 below the centre. The capsule ends at 0.75 + 0.25 = 1.0, which leaves exactly the check
    // distance of 0.05; the margin cancels out.
    QueryPhysics().sphereCastAll(pose.GetPosition(), m_Radius - m_GroundedMargin, -up,
                                 pose.GetLength() * 0.5f + m_GroundedCheckDistance + m_GroundedMargin, m_LayerMask,
                                 m_GroundHits);
    m_State.UpdateGroundedInfo(m_GroundHits);

    const Vec3 bottom = pose.GetDownCenter(true);
    const Vec3 top = pose.GetUpCenter(true);
    // The margin cancels here as well: radius 0.2 plus a cast of 0.1 reaches 0.3, which is 0.05
    // beyond the capsule's side at 0.25. Starting thinner keeps a wall in contact from being hit
    // at distance zero.
    const float radius = m_Radius - m_SideCastMargin;
    const float distance = m_SideCastDistance + m_SideCastMargin;
    const Vec3 right = pose.GetRightDirection();
    CCState::CorrectCapsuleCastAll(QueryPhysics(), bottom, top, radius, right, distance, m_LayerMask, m_RightHits);
    CCState::CorrectCapsuleCastAll(QueryPhysics(), bottom, top, radius, -right, distance, m_LayerMask, m_LeftHits);
    m_State.UpdateSideCastInfo(m_LeftHits, m_RightHits);

    m_State.UpdateEdgeCastInfo();
}

void ControlledCapsuleCollider::AddColPoint(qm::Transform* a_Parent, Vec3 a_Point, Vec3 a_Normal) {
    // Without a solver the contact is dropped silently, so a collider can work without one.
    if (CapsuleMovingColliderSolver* solver = m_CapsuleMovingColliderSolver.get())
        solver->AddColPoint(a_Parent, a_Point, a_Normal);
}

void ControlledCapsuleCollider::ClearColPoints() {
    if (CapsuleMovingColliderSolver* solver = m_CapsuleMovingColliderSolver.get()) solver->ClearColPoints();
}

bool ControlledCapsuleCollider::CanAlignWithNormal(Vec3 a_Normal, RotateMethod a_Method) {
    return m_CapsuleTransform.CanRotate(a_Normal, a_Method);
}

void ControlledCapsuleCollider::RotateToAlignWithNormal(Vec3 a_Normal, RotateMethod a_Method) {
    // A rotation that does not fit is skipped without notice and the contacts stay as they were; a
    // caller that needs to know asks CanAlignWithNormal first.
    if (!m_CapsuleTransform.CanRotate(a_Normal, a_Method)) return;
    m_CapsuleTransform.Rotate(a_Normal, a_Method);
    UpdateContextInfo();
}

// Changes made through the returned reference do not refresh the contacts; call UpdateContextInfo
// afterwards if they are read before the next move.
CapsuleTransform& ControlledCapsuleCollider::GetCapsuleTransform() {
    CheckForUpdatedPosition();
    return m_CapsuleTransform;
}

CapsuleTransform ControlledCapsuleCollider::GetCapsuleTransformCopy() {
    CheckForUpdatedPosition();
    return m_CapsuleTransform.CreateCopy();
}

void ControlledCapsuleCollider::ApplyCapsuleTransform(const CapsuleTransform& a_CapsuleTransform) {
    m_CapsuleTransform.OverrideValues(a_CapsuleTransform);
    UpdateContextInfo();
}

bool ControlledCapsuleCollider::CanBeResized(float a_Length, CapsuleResizeMethod a_Method) const {
    return m_CapsuleTransform.CanBeResized(a_Length, a_Method);
}

void ControlledCapsuleCollider::SetLength(float a_Length, CapsuleResizeMethod a_Method,
                                          CapsuleResizeMethod a_RestoreMethod) {
    // An explicit length cancels a waiting restore; otherwise the next move with enough room would
    // replace it with the default.
    m_PendingLengthRestore = CapsuleResizeMethod::None;
    m_CapsuleTransform.SetLength(a_Length, a_Method, a_RestoreMethod);
}

bool ControlledCapsuleCollider::RestoreDefaultLength(CapsuleResizeMethod a_Method) {
    if (m_CapsuleTransform.GetLength() == m_Length) {
        m_PendingLengthRestore = CapsuleResizeMethod::None;
        return true;
    }
    if (!CanBeResized(m_Length, a_Method)) {
        // UpdateWithVelocity retries with this method at each move until the length fits. Passing
        // None here would leave nothing waiting, since None is also the mark for no pending
        // restore.
        m_PendingLengthRestore = a_Method;
        return false;
    }
    SetLength(m_Length, a_Method, CapsuleResizeMethod::None);
    return true;
}

Vec3 ControlledCapsuleCollider::GetUpCenter(bool a_UseOriginalLength) const {
    return m_CapsuleTransform.GetUpCenter(a_UseOriginalLength);
}

Vec3 ControlledCapsuleCollider::GetDownCenter(bool a_UseOriginalLength) const {
    return m_CapsuleTransform.GetDownCenter(a_UseOriginalLength);
}

CapsuleMovingColliderSolver* ControlledCapsuleCollider::GetMovementSolver() const {
    return m_CapsuleMovingColliderSolver.get();
}

// Passing null detaches the solver, after which AddColPoint and ClearColPoints do nothing.
void ControlledCapsuleCollider::SetMovementSolver(CapsuleMovingColliderSolver* a_Solver) {
    m_CapsuleMovingColliderSolver = a_Solver;
}
