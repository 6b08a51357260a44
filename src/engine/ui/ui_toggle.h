#pragma once

#include <vector>

#include "engine/ui/ui_call.h"
#include "engine/ui/ui_selectable.h"

namespace qm {

// An on/off control: a click or submit flips it; `checkmark` is shown while on; every
// change runs `onValueChanged` with 1 (on) or 0 (off).
class UiToggle final : public UiSelectable {
    QM_COMPONENT(UiToggle)

public:
    Ref<GameObject> checkmark;
    std::vector<UiCall> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onSubmit() override;
    void onPointerClick() override;
    void visitFields(FieldVisitor& v) override;
    void awake() override;

private:
    void showCheckmark();
    bool isOn_ = false;
};

}  // namespace qm
