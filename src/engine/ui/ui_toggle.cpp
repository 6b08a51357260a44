/*
 * Flips an on/off value on submit or click and keeps the checkmark in step with it. Both inputs go
 * through setIsOn, which runs the calls only on a real change.
 */
#include "engine/ui/ui_toggle.h"

#include "engine/data/field_visitor.h"

namespace qm {

void UiToggle::visitFields(FieldVisitor& v) {
    v.field("isOn", isOn_);
    v.field("checkmark", checkmark, "object shown while on");
    v.field("onValueChanged", onValueChanged, "calls made with 1 (on) or 0 (off)");
    visitSelectableFields(v);
}

// Brings the checkmark in line with the starting value, without running the calls.
void UiToggle::awake() { showCheckmark(); }

void UiToggle::showCheckmark() {
    if (GameObject* mark = checkmark.get()) mark->setActive(isOn_);
}

void UiToggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showCheckmark();
}

void UiToggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    UiCallList::invoke(onValueChanged, gameObject(), isOn_ ? 1.0f : 0.0f);
}

void UiToggle::onSubmit() {
    if (isInteractable()) setIsOn(!isOn_);
}

void UiToggle::onPointerClick() { onSubmit(); }

}  // namespace qm
