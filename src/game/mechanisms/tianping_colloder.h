#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Tianping;

// The trigger volume of one pan of a balance: tells the balance whether the character's
// body (on the player layer) is on this pan. Other bodies are ignored.
class TianpingColloder final : public qm::Component {
    QM_COMPONENT(TianpingColloder)

public:
    // This volume belongs to the left pan; false: to the right one.
    bool left = true;
    qm::Ref<Tianping> Tian;

    void visitFields(qm::FieldVisitor& v) override;
    void onTriggerEnter(qm::Collider& a_Other) override;
    void onTriggerExit(qm::Collider& a_Other) override;

private:
    void Report(qm::Collider& a_Other, bool a_In);
};
