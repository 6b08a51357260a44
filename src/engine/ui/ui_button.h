#pragma once

#include <vector>

#include "engine/ui/ui_call.h"
#include "engine/ui/ui_selectable.h"

namespace qm {

// A pressable control: `onClick` runs when it is clicked (pressed and released over it) or
// submitted with the focus; `onPress` and `onRelease` run when the pointer goes down on it
// and comes up again (a held on-screen button).
class UiButton final : public UiSelectable {
    QM_COMPONENT(UiButton)

public:
    std::vector<UiCall> onClick;
    std::vector<UiCall> onPress;
    std::vector<UiCall> onRelease;

    void click();

    void onSubmit() override;
    void onPointerDown(Vec2 canvasPoint, const UiFrame& frame) override;
    void onPointerUp() override;
    void onPointerClick() override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace qm
