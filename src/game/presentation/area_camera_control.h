#pragma once

#include "engine/core/component.h"
#include "game/presentation/camera_zone_link.h"

// A trigger zone that frames a fixed spot: while the character is inside, the camera
// follows the zone's own object with the zone's zoom, offsets and follow rate; on leaving
// the tracker gets back the values saved on the first entry (or given in the scene).
class AreaCameraControl final : public qm::Component {
    QM_COMPONENT(AreaCameraControl)

public:
    // Saved on the first entry unless the scene gives them.
    float prevZ = 0.0f;
    float prevX = 0.0f;
    float prevY = 0.0f;
    float prevfactor = 1.0f;
    bool prevLockCamera = false;
    // Applied while the character is inside.
    float nextZ = 0.0f;
    float nextX = 0.0f;
    float nextY = 0.0f;
    float factor = 1.0f;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void onTriggerEnter(qm::Collider& other) override;
    void onTriggerExit(qm::Collider& other) override;

private:
    CameraZoneLink m_Link;
};
