/*
 * Each step computes the follow point from the target, the offsets and the optional height anchor,
 * stores the gap to the camera in diff, lets the one-sided mode edit it, eases the zoom and then
 * moves by a share of what is left. Other components steer by writing the public fields, so a
 * change takes effect on the next step. LockCamera or skyMode stops the stepping altogether.
 */
#include "game/presentation/basic_camera_tracker.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/camera.h"
#include "game/collision/controlled_collider.h"
#include "game/presentation/presentation_execution_order.h"

namespace {

// Within this of the wanted size the zoom snaps, so it never creeps forever.
constexpr float kZoomSnap = 0.1f;
// Squared distance at which a lock-on-arrival request counts as arrived.
constexpr float kArrivedSqrDistance = 0.05f;
// How far ahead per unit of speed a one-sided mode lets the camera creep.
constexpr float kCreepPerSpeed = 0.15f;

}  // namespace

int BasicCameraTracker::executionOrder() const { return PresentationExecutionOrder::kCameraTracker; }

void BasicCameraTracker::visitFields(qm::FieldVisitor& v) {
    v.field("m_Target", m_Target, "The object followed, normally the character");
    v.field("m_InterpolationFactor", m_InterpolationFactor, "Follow rate per second");
    v.field("m_InterpolationFactorZ", m_InterpolationFactorZ, "Zoom rate per second");
    v.field("m_UseFixedUpdate", m_UseFixedUpdate, "Move in the physics step instead of after the frame's updates");
    v.field("m_ZDistance", m_ZDistance, "Wanted orthographic half-height");
    v.field("m_XDistance", m_XDistance, "Horizontal offset of the follow point (look-ahead)");
    v.field("m_yDistance", m_yDistance, "Vertical offset of the follow point");
    v.field("GTarget", GTarget, "When set, the follow point takes its height from this object");
    v.field("LockCamera", LockCamera, "While set the camera neither moves nor zooms");
    v.field("yfactor", yfactor, "Multiplier of the vertical follow rate, 0 to 1");
    v.field("changingCamera", changingCamera, "Lock once the camera has arrived");
    v.field("skyMode", skyMode, "Sky flight: the camera neither moves nor zooms");
    v.field("Mode", Mode, "0 normal; 1 and 2 hold the left or the right side");
}

// The collider is taken from the first target and kept when m_Target changes, so the one-sided
// modes go on reading that body's speed while a zone is the target.
void BasicCameraTracker::awake() {
    tempTarget = m_Target;
    qm::GameObject* target = m_Target.get();
    m_targetCollider = target ? target->getComponent<ControlledCollider>() : nullptr;
}

ControlledCollider* BasicCameraTracker::GetTargetCollider() const { return m_targetCollider.get(); }

// m_UseFixedUpdate picks exactly one of physicsStep and lateUpdate; moving in both would apply the
// follow rate twice.
void BasicCameraTracker::physicsStep() {
    if (m_UseFixedUpdate && !IsFrozen()) Interpolate(time().fixedDeltaTime());
}

void BasicCameraTracker::lateUpdate() {
    if (!m_UseFixedUpdate && !IsFrozen()) Interpolate(time().deltaTime());
}

void BasicCameraTracker::correctTarget() {
    GTarget = nullptr;
    m_Target = tempTarget;
}

// The arguments are horizontal offset, zoom, vertical offset, in that order. A pending lock
// request is cleared too, or the camera would lock again on arrival.
void BasicCameraTracker::resetCamera(float a, float b, float c) {
    m_XDistance = a;
    m_ZDistance = b;
    m_yDistance = c;
    changingCamera = false;
    LockCamera = false;
}

void BasicCameraTracker::changeUpdateMode(bool a) {
    m_UseFixedUpdate = a;
    m_InterpolationFactor = a ? 10.0f : 4.0f;
}

void BasicCameraTracker::LockTheCamera(bool a, bool /*b*/) {
    if (a)
        changingCamera = true;
    else
        m_Target = tempTarget;
}

float BasicCameraTracker::DistanceWithTarget() const {
    qm::GameObject* target = m_Target.get();
    if (!target) return 0.0f;
    const qm::Vec3 t = target->transform().position();
    const qm::Vec3 c = transform().position();
    const float dx = t.x + m_XDistance - c.x;
    const float dy = t.y + m_yDistance - c.y;
    return dx * dx + dy * dy;
}

void BasicCameraTracker::Interpolate(float a_DeltaTime) {
    qm::GameObject* target = m_Target.get();
    if (!target) return;
    qm::Vec3 base = target->transform().position();
    if (qm::GameObject* anchor = GTarget.get()) base.y = anchor->transform().position().y;
    // For a target at x 20 with offset 5 the follow point is x 25.
    const qm::Vec3 follow = base + qm::Vec3(m_XDistance, 0.0f, 0.0f) + qm::Vec3(0.0f, m_yDistance, 0.0f);
    diff = follow - transform().position();
    ApplyOneSidedMode();
    ApplyZoom(a_DeltaTime);
    // The limit is squared, so arrival means within about 0.22 units. The move below still runs in
    // this step; the freeze starts with the next one.
    if (changingCamera && DistanceWithTarget() < kArrivedSqrDistance) {
        changingCamera = false;
        LockCamera = true;
    }
    // Keeps the camera at its own depth. At rate 4 and a step of 0.02 s, a gap of 2 closes by
    // 0.16.
    diff.z = 0.0f;
    diff.y *= yfactor;
    transform().setPosition(transform().position() + diff * (m_InterpolationFactor * a_DeltaTime));
}

void BasicCameraTracker::ApplyOneSidedMode() {
    const ControlledCollider* collider = m_targetCollider.get();
    const float v = collider ? collider->GetVelocity().x : 0.0f;
    // A negative diff.x means the follow point lies to the left: the camera holds, or creeps right
    // while the character runs right, a speed of 6 giving a diff of 0.9. Once the point is level
    // or ahead, normal following resumes. Mode 2 mirrors this.
    if (Mode == 1) {
        if (diff.x >= 0.0f)
            Mode = 0;
        else
            diff.x = v > 0.0f ? v * kCreepPerSpeed : 0.0f;
    } else if (Mode == 2) {
        if (diff.x <= 0.0f)
            Mode = 0;
        else
            diff.x = v < 0.0f ? v * kCreepPerSpeed : 0.0f;
    }
}

void BasicCameraTracker::ApplyZoom(float a_DeltaTime) {
    qm::Camera* camera = getComponent<qm::Camera>();
    if (!camera) return;
    const float s = camera->orthographicSize;
    // From size 5 towards 10 at rate 2 and a step of 0.02 s, the size becomes 5.2.
    if (std::fabs(s - m_ZDistance) < kZoomSnap)
        camera->orthographicSize = m_ZDistance;
    else
        camera->orthographicSize = s - (s - m_ZDistance) * m_InterpolationFactorZ * a_DeltaTime;
}
