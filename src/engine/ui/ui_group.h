#pragma once

#include "engine/core/component.h"

namespace qm {

// Fades, locks or lets clicks through a whole UI subtree: `alpha` multiplies every graphic
// below, `interactable` false makes every control below unusable, `blocksRaycasts` false
// lets the pointer pass through to what lies beneath. Panel animations fade it.
class UiGroup final : public Component {
    QM_COMPONENT(UiGroup)

public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void visitFields(FieldVisitor& v) override;
};

}  // namespace qm
