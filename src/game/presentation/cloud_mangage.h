#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

// Keeps a band of clouds drifting forever: each physics step, every child cloud that has
// drifted past `endX` (world x) is replaced by a fresh copy of `preCloud` at local x
// `startX`, at the old cloud's height, drifting at `speed`.
class CloudMangage final : public qm::Component {
    QM_COMPONENT(CloudMangage)

public:
    qm::Ref<qm::GameObject> preCloud;
    float endX = 0.0f;
    float startX = 0.0f;
    float speed = 0.01f;

    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;

private:
    void Replace(qm::Transform& a_Old);
    static bool Refresh(qm::GameObject& a_Cloud, const qm::GameObject& a_Original);
};
