#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/binding_slots.h"

namespace qm {
class UiText;
}

// The controls page: a line per input of the input-mapping facility with its first and
// second binding for the keyboard or, after switching, the gamepad. Choosing a slot waits
// for the next key (or gamepad button or stick push) and binds it there; Esc leaves the
// slot as it was. Controls that two inputs now share, where the defaults did not, are shown
// in orange with a line naming them. A reset brings back every default.
class KeyBindingsPage final : public qm::Component {
    QM_COMPONENT(KeyBindingsPage)

public:
    // A line: an object with a text "Label" and buttons "Slot0" and "Slot1" (inactive).
    qm::Ref<qm::GameObject> rowTemplate;
    // Where the lines go, top down (a scrolling list's content).
    qm::Ref<qm::GameObject> content;
    qm::Ref<qm::UiText> deviceLabel;
    qm::Ref<qm::UiText> status;
    float rowHeight = 52.0f;

    void switchDevice();
    void resetDefaults();
    // "<row>:<slot>": waits for the control to put there.
    void listen(const std::string& rowAndSlot);
    void refresh();

    BindingDevice device() const { return device_; }
    bool listening() const { return listenRow_ >= 0; }
    const std::vector<BindingRow>& rows() const { return rows_; }
    // A line's object, or null.
    qm::GameObject* row(int index) const;

    // A page is waiting for a control, or took one this frame or the last: the menus'
    // cancel key must not act on that key.
    static bool Capturing(qm::World& world);

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void build();
    void stopListening();
    void setNavigation(bool on);
    std::string slotText(int row, int slot, bool chinese) const;

    std::vector<BindingRow> rows_;
    std::vector<qm::Ref<qm::GameObject>> rowObjects_;
    BindingDevice device_ = BindingDevice::Keyboard;
    int listenRow_ = -1;
    int listenSlot_ = 0;
    std::int64_t listenFrame_ = 0;
    std::int64_t capturedFrame_ = -10;
};
