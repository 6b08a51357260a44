/*
 * Entry and exit swap settings on the shared camera tracker and never move the camera themselves;
 * the tracker's own easing carries it to the new framing. The link is looked up in awake, and both
 * callbacks do nothing for other bodies or when it was not found.
 */
#include "game/presentation/area_camera_control.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "game/presentation/basic_camera_tracker.h"

void AreaCameraControl::visitFields(qm::FieldVisitor& v) {
    v.field("prevZ", prevZ, "Zoom restored on leaving; saved on the first entry when this and prevX are 0");
    v.field("prevX", prevX, "Horizontal offset restored on leaving");
    v.field("prevY", prevY, "Vertical offset restored on leaving");
    v.field("prevfactor", prevfactor, "Follow rate restored on leaving");
    v.field("prevLockCamera", prevLockCamera, "On leaving, lock the camera once it arrives instead of following");
    v.field("nextZ", nextZ, "Zoom while inside");
    v.field("nextX", nextX, "Horizontal offset while inside");
    v.field("nextY", nextY, "Vertical offset while inside");
    v.field("factor", factor, "Follow rate while inside");
}

void AreaCameraControl::awake() { m_Link.Find(world()); }

void AreaCameraControl::onTriggerEnter(qm::Collider& other) {
    if (!CameraZoneLink::IsPlayerBody(other) || !m_Link.Found()) return;
    BasicCameraTracker& bct = *m_Link.Tracker();
    // Zeros in both fields mean nothing is saved yet. After saving offset 5 and zoom 10 the test
    // fails, so re-entry keeps the first snapshot instead of storing the zone's own values.
    if (prevX == 0.0f && prevZ == 0.0f) {
        prevX = bct.m_XDistance;
        prevZ = bct.m_ZDistance;
        prevY = bct.m_yDistance;
        prevfactor = bct.m_InterpolationFactor;
        prevLockCamera = bct.LockCamera;
    }
    bct.m_XDistance = nextX;
    bct.m_ZDistance = nextZ;
    bct.m_yDistance = nextY;
    bct.m_InterpolationFactor = factor;
    bct.m_Target = &gameObject();
}

void AreaCameraControl::onTriggerExit(qm::Collider& other) {
    if (!CameraZoneLink::IsPlayerBody(other) || !m_Link.Found()) return;
    BasicCameraTracker& bct = *m_Link.Tracker();
    bct.m_XDistance = prevX;
    bct.m_ZDistance = prevZ;
    bct.m_yDistance = prevY;
    bct.m_InterpolationFactor = prevfactor;
    // When locking, the target stays this zone's object, so the camera settles on the zone with
    // the restored offsets and then stops.
    if (prevLockCamera)
        bct.changingCamera = true;
    else
        bct.m_Target = bct.tempTarget;
}
