/*
 * Entering can save the tracker's settings but changes nothing on it; leaving is what writes them,
 * choosing the set by the side the body is on at that moment. A character who enters and turns
 * back therefore ends with the settings for the side it returned to.
 */
#include "game/presentation/camera_control.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "game/presentation/basic_camera_tracker.h"

void cameraControl::visitFields(qm::FieldVisitor& v) {
    v.field("prevZ", prevZ, "Zoom restored when leaving to the left; saved on the first entry from the left");
    v.field("prevX", prevX, "Horizontal offset restored when leaving to the left");
    v.field("prevY", prevY, "Vertical offset restored when leaving to the left");
    v.field("prevFac", prevFac, "Follow rate restored when leaving to the left");
    v.field("prevmode", prevmode, "Tracker mode restored when leaving to the left");
    v.field("nextZ", nextZ, "Zoom applied when leaving to the right");
    v.field("nextX", nextX, "Horizontal offset applied when leaving to the right");
    v.field("nextY", nextY, "Vertical offset applied when leaving to the right");
    v.field("nextFact", nextFact, "Follow rate applied when leaving to the right");
    v.field("mode", mode, "Tracker mode applied when leaving to the right");
    v.field("pretoLockg", pretoLockg, "Hand the height anchor over when leaving to the left");
    v.field("toLockg", toLockg, "Hand the height anchor over when leaving to the right");
    v.field("gTarget", gTarget, "Height anchor for the tracker");
}

void cameraControl::awake() { m_Link.Find(world()); }

bool cameraControl::IsLeftOfZone(const qm::Collider& a_Other) const {
    // Compares positions, not collider edges; a body exactly level with the zone counts as being
    // on the right.
    return a_Other.transform().position().x < transform().position().x;
}

void cameraControl::onTriggerEnter(qm::Collider& other) {
    if (!CameraZoneLink::IsPlayerBody(other) || !m_Link.Found()) return;
    // Coming from the right, the tracker may already carry the next values, so saving them would
    // spoil the way back. A nonzero prevX or prevZ marks a set as already present, from the scene
    // or an earlier entry.
    if (!IsLeftOfZone(other) || prevX != 0.0f || prevZ != 0.0f) return;
    BasicCameraTracker& bct = *m_Link.Tracker();
    prevX = bct.m_XDistance;
    prevZ = bct.m_ZDistance;
    prevY = bct.m_yDistance;
    prevFac = bct.GetFactor();
    prevmode = bct.getMode();
    // Adopts the tracker's current anchor so that a left exit with pretoLockg can give it back.
    // With toLockg set gTarget is left alone, since the right exit would hand over the adopted
    // anchor.
    if (!gTarget && bct.getGTarget() && !toLockg) gTarget = bct.getGTarget();
}

void cameraControl::onTriggerExit(qm::Collider& other) {
    if (!CameraZoneLink::IsPlayerBody(other) || !m_Link.Found()) return;
    if (IsLeftOfZone(other))
        ApplyLeftSide(*m_Link.Tracker());
    else
        ApplyRightSide(*m_Link.Tracker());
}

void cameraControl::ApplyLeftSide(BasicCameraTracker& a_Tracker) {
    a_Tracker.m_XDistance = prevX;
    a_Tracker.m_ZDistance = prevZ;
    a_Tracker.m_yDistance = prevY;
    a_Tracker.setMode(prevmode);
    a_Tracker.SetFactor(prevFac);
    // Passing null clears the anchor, and the tracker takes its height from its target again.
    a_Tracker.setGTarget(pretoLockg ? gTarget.get() : nullptr);
}

void cameraControl::ApplyRightSide(BasicCameraTracker& a_Tracker) {
    a_Tracker.m_XDistance = nextX;
    a_Tracker.m_ZDistance = nextZ;
    a_Tracker.m_yDistance = nextY;
    a_Tracker.SetFactor(nextFact);
    a_Tracker.setMode(mode);
    a_Tracker.setGTarget(toLockg ? gTarget.get() : nullptr);
}
