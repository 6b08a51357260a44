#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/presentation/camera_zone_link.h"

// A camera gate: the settings the tracker gets depend on the side through which the
// character leaves. Leaving to the right applies the "next" values; leaving to the left
// restores the ones saved when the character first came in from the left.
class cameraControl final : public qm::Component {
    QM_COMPONENT(cameraControl)

public:
    // Saved on the first entry from the left unless the scene gives them.
    float prevZ = 0.0f;
    float prevX = 0.0f;
    float prevY = 0.0f;
    float prevFac = 0.0f;
    int prevmode = 0;
    // Applied when leaving through the right side.
    float nextZ = 0.0f;
    float nextX = 0.0f;
    float nextY = 0.0f;
    float nextFact = 4.0f;
    int mode = 0;
    // Whether the height anchor is handed over when leaving to the left / to the right.
    bool pretoLockg = false;
    bool toLockg = false;
    qm::Ref<qm::GameObject> gTarget;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void onTriggerEnter(qm::Collider& other) override;
    void onTriggerExit(qm::Collider& other) override;

private:
    bool IsLeftOfZone(const qm::Collider& a_Other) const;
    void ApplyLeftSide(BasicCameraTracker& a_Tracker);
    void ApplyRightSide(BasicCameraTracker& a_Tracker);

    CameraZoneLink m_Link;
};
