/*
 * Rebuilds the hint's wording from the live input map on each update and writes it to the UI text
 * of the same object. The device in use picks which bindings are read, and the menu's language
 * picks how they are named.
 */
#include "game/ui/hint_key_label.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/ui/ui_text.h"
#include "game/ui/binding_slots.h"
#include "game/ui/menu_settings.h"

void HintKeyLabel::HintKey::visitFields(qm::FieldVisitor& v) {
    v.field("axis", axis, "An input of the input-mapping facility");
    v.field("side", side, "+1 or -1 for a two-sided input");
}

void HintKeyLabel::visitFields(qm::FieldVisitor& v) {
    v.field("keys", keys, "The controls of the move, pressed together");
    v.field("joiner", joiner);
}

std::string HintKeyLabel::Describe() const {
    qm::World& w = const_cast<HintKeyLabel*>(this)->world();
    const qm::InputMap& input = qm::InputMap::of(w);
    const BindingDevice device = input.frameDevices().usingGamepad() ? BindingDevice::Gamepad : BindingDevice::Keyboard;
    const bool chinese = MenuSettings::chinese(w);
    std::string out;
    for (const HintKey& key : keys) {
        std::string control;
        const int index = input.axisIndex(key.axis);
        if (index >= 0) {
            const qm::InputAxis& axis = input.axes()[static_cast<std::size_t>(index)];
            // Stops at the first slot that holds a control: with slot 0 empty and slot 1 bound,
            // slot 1 is shown. An unknown axis skips this loop, so its control stays empty but
            // still gets a place in the hint.
            for (int slot = 0; slot < BindingSlots::kSlots && control.empty(); ++slot)
                control = BindingSlots::SlotControl(axis, key.side, device, slot);
        }
        if (!out.empty()) out += joiner;
        out += BindingSlots::ControlName(control, chinese);
    }
    return out;
}

void HintKeyLabel::update() {
    qm::UiText* text = getComponent<qm::UiText>();
    if (!text) return;
    std::string now = Describe();
    // Assigns only on a difference, so an unchanged hint leaves the text component untouched.
    if (now != text->text) text->text = std::move(now);
}
