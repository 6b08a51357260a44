/*
 * Shows the bindings of one device at a time and lets the player replace them. The lines are built
 * once from the input map's axes, and `refresh` then redraws their texts from the live map after
 * each change. A click on a slot reaches `listen`, which starts a wait; `update` polls for a
 * pressed control, stores it in the input map and ends the wait through `stopListening`. `rows_`
 * and `rowObjects_` share their indices, and a `listenRow_` of -1 means that nothing is awaited.
 */
#include "game/ui/key_bindings_page.h"

#include <algorithm>
#include <charconv>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/ui/menu_settings.h"

namespace {

const qm::Color kNormal{0.96f, 0.94f, 1.0f, 1.0f};
const qm::Color kConflict{1.0f, 0.62f, 0.25f, 1.0f};
const qm::Color kWaiting{1.0f, 0.9f, 0.5f, 1.0f};

void setText(qm::GameObject* go, const std::string& text, qm::Color color) {
    if (!go) return;
    if (qm::UiText* t = go->getComponent<qm::UiText>()) {
        t->text = text;
        t->color = color;
    }
}

// Looks the axis up by name at each call and gives null for an unknown one. The pointer leads into
// the map's own list, so it is used at once and not kept.
const qm::InputAxis* axisOf(const qm::InputMap& input, const BindingRow& row) {
    const int i = input.axisIndex(row.axis);
    return i < 0 ? nullptr : &input.axes()[static_cast<std::size_t>(i)];
}

}  // namespace

void KeyBindingsPage::visitFields(qm::FieldVisitor& v) {
    v.field("rowTemplate", rowTemplate, "a line: text \"Label\", buttons \"Slot0\" and \"Slot1\"");
    v.field("content", content, "where the lines go");
    v.field("deviceLabel", deviceLabel);
    v.field("status", status, "the line that names conflicts or tells what to do");
    v.field("rowHeight", rowHeight);
}

bool KeyBindingsPage::Capturing(qm::World& world) {
    const std::int64_t frame = world.time().frameCount();
    // A wait that ended in frame 100 still counts in frames 100 and 101, but not in 102. This
    // covers menus that update after the page as well as before it. The starting value of -10
    // keeps a page that never listened from counting in frame 0.
    for (KeyBindingsPage* page : world.findObjectsOfType<KeyBindingsPage>())
        if (page->listening() || frame - page->capturedFrame_ <= 1) return true;
    return false;
}

qm::GameObject* KeyBindingsPage::row(int index) const {
    return index >= 0 && index < static_cast<int>(rowObjects_.size()) ? rowObjects_[static_cast<std::size_t>(index)].get()
                                                                       : nullptr;
}

void KeyBindingsPage::onEnable() {
    // Without a template or a container `build` adds no lines, so the next enable tries again.
    if (rowObjects_.empty()) build();
    refresh();
}

void KeyBindingsPage::onDisable() {
    // Closing the page in the middle of a wait must end it, or menu navigation would stay switched
    // off.
    if (listening()) stopListening();
}

void KeyBindingsPage::build() {
    qm::GameObject* templ = rowTemplate.get();
    qm::GameObject* list = content.get();
    if (!templ || !list) return;
    rows_ = BindingSlots::Rows(qm::InputMap::of(world()).axes());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        qm::GameObject& line = world().instantiate(*templ, &list->transform());
        line.setName("Row" + std::to_string(i));
        line.transform().setLocalPosition({0.0f, -rowHeight * (static_cast<float>(i) + 0.5f), 0.0f});
        line.setActive(true);
        for (int slot = 0; slot < BindingSlots::kSlots; ++slot)
            if (qm::Transform* t = line.transform().find("Slot" + std::to_string(slot)))
                if (auto* button = t->gameObject().getComponent<qm::UiButton>()) {
                    qm::UiCall call;
                    call.target = &gameObject();
                    call.component = kTypeName;
                    call.function = "listen";
                    call.argument = std::to_string(i) + ":" + std::to_string(slot);
                    button->onClick = {call};
                }
        rowObjects_.emplace_back(&line);
    }
    // The container grows with the number of lines, 10 lines of 52 giving a height of 520.
    if (qm::UiRect* r = list->getComponent<qm::UiRect>()) r->sizeDelta.y = rowHeight * static_cast<float>(rows_.size());
}

std::string KeyBindingsPage::slotText(int r, int slot, bool chinese) const {
    // The awaited slot shows a prompt in place of its binding. After a wait `listenSlot_` keeps
    // its old value, but a row of -1 matches no line.
    if (r == listenRow_ && slot == listenSlot_) {
        if (device_ == BindingDevice::Keyboard) return chinese ? "请按下按键…" : "Press a key…";
        return chinese ? "请按下手柄按键…" : "Press a button…";
    }
    const BindingRow& line = rows_[static_cast<std::size_t>(r)];
    const qm::InputAxis* axis = axisOf(qm::InputMap::of(world()), line);
    return BindingSlots::ControlName(axis ? BindingSlots::SlotControl(*axis, line.side, device_, slot) : "", chinese);
}

void KeyBindingsPage::refresh() {
    const bool chinese = MenuSettings::chinese(world());
    const qm::InputMap& input = qm::InputMap::of(world());
    const auto conflicts = BindingSlots::Conflicts(rows_, input.axes(), input.defaultAxes(), device_);
    std::string firstConflict;
    for (std::size_t i = 0; i < rowObjects_.size() && i < rows_.size(); ++i) {
        qm::GameObject* line = rowObjects_[i].get();
        if (!line) continue;
        qm::Transform& t = line->transform();
        if (qm::Transform* label = t.find("Label")) setText(&label->gameObject(), BindingSlots::RowLabel(rows_[i], chinese), kNormal);
        for (int slot = 0; slot < BindingSlots::kSlots; ++slot) {
            qm::Transform* s = t.find("Slot" + std::to_string(slot));
            if (!s) continue;
            const int r = static_cast<int>(i);
            bool shared = false;
            const qm::InputAxis* axis = axisOf(input, rows_[i]);
            const std::string control = axis ? BindingSlots::SlotControl(*axis, rows_[i].side, device_, slot) : "";
            // The conflict list names whole rows, not slots, so this slot's control is looked for
            // among the other row's controls. Only the slot that really holds the shared control
            // gets the mark, and an empty slot never does.
            for (int other : conflicts[i]) {
                const auto theirs = BindingSlots::Controls(input.axes(), rows_[static_cast<std::size_t>(other)], device_);
                if (!control.empty() && std::find(theirs.begin(), theirs.end(), control) != theirs.end()) {
                    shared = true;
                    // The status line has room for one pair, the first found from the top; later
                    // ones are still marked in their slots.
                    if (firstConflict.empty()) {
                        const std::string a = BindingSlots::RowLabel(rows_[i], chinese);
                        const std::string b = BindingSlots::RowLabel(rows_[static_cast<std::size_t>(other)], chinese);
                        const std::string key = BindingSlots::ControlName(control, chinese);
                        firstConflict = chinese ? "! “" + a + "”和“" + b + "”都用 " + key
                                                : "! " + key + " is used by both " + a + " and " + b;
                    }
                }
            }
            const bool waiting = r == listenRow_ && slot == listenSlot_;
            setText(&s->gameObject(), (shared ? "! " : "") + slotText(r, slot, chinese),
                    waiting ? kWaiting : shared ? kConflict : kNormal);
        }
    }
    if (qm::UiText* label = deviceLabel.get()) {
        const bool keys = device_ == BindingDevice::Keyboard;
        label->text = chinese ? (keys ? "设备：键盘" : "设备：手柄") : (keys ? "Device: Keyboard" : "Device: Gamepad");
    }
    // A conflict takes precedence over the prompts, so while one exists the status line names it
    // even during a wait.
    if (qm::UiText* line = status.get()) {
        line->color = firstConflict.empty() ? kNormal : kConflict;
        if (!firstConflict.empty()) line->text = firstConflict;
        else if (listening()) line->text = chinese ? "按 Esc 取消" : "Esc leaves it as it was";
        else line->text = chinese ? "选择一项，再按下新的按键" : "Choose a slot, then press the new key or button";
    }
}

void KeyBindingsPage::switchDevice() {
    device_ = device_ == BindingDevice::Keyboard ? BindingDevice::Gamepad : BindingDevice::Keyboard;
    refresh();
}

void KeyBindingsPage::resetDefaults() {
    // The rows stay as they were built; `refresh` finds each axis by name again and so shows the
    // bindings loaded here.
    qm::InputMap::of(world()).loadDefaultAxes();
    refresh();
}

void KeyBindingsPage::setNavigation(bool on) {
    if (qm::UiEventSystem* events = qm::UiEventSystem::current(world())) events->sendNavigationEvents = on;
}

void KeyBindingsPage::listen(const std::string& rowAndSlot) {
    const std::size_t colon = rowAndSlot.find(':');
    // Both numbers start at -1 because a failed parse leaves them unchanged: "x:1" keeps the row
    // at -1 and is turned away by the range check below.
    int r = -1, slot = -1;
    if (colon == std::string::npos) return;
    std::from_chars(rowAndSlot.data(), rowAndSlot.data() + colon, r);
    std::from_chars(rowAndSlot.data() + colon + 1, rowAndSlot.data() + rowAndSlot.size(), slot);
    if (r < 0 || r >= static_cast<int>(rows_.size()) || slot < 0 || slot >= BindingSlots::kSlots) return;
    listenRow_ = r;
    listenSlot_ = slot;
    // `update` skips this frame, so the press that chose the slot is not taken as its new binding.
    listenFrame_ = time().frameCount();
    // The arrows and the gamepad would move the focus instead of being bound.
    setNavigation(false);
    refresh();
}

// Ends a wait whether a control was bound, Esc was pressed or the page closed. The row is cleared
// before `refresh`, so the slot shows its binding again and not the prompt, and the frame is noted
// for `Capturing`.
void KeyBindingsPage::stopListening() {
    listenRow_ = -1;
    capturedFrame_ = time().frameCount();
    setNavigation(true);
    refresh();
}

void KeyBindingsPage::update() {
    if (!listening() || time().frameCount() <= listenFrame_) return;
    qm::InputMap& input = qm::InputMap::of(world());
    const auto& pressed = input.frameDevices().lastPressed();
    if (!pressed) return;
    // Tested before any assignment, so Esc cancels for both devices and cannot be bound here.
    if (pressed->kind == qm::BindingKind::Key && pressed->positive == "escape") {
        stopListening();
        return;
    }
    const BindingRow row = rows_[static_cast<std::size_t>(listenRow_)];
    if (const qm::InputAxis* axis = axisOf(input, row)) {
        // The change is made on a copy, so a refused control leaves the live axis as it was and
        // the wait goes on.
        qm::InputAxis changed = *axis;
        if (!BindingSlots::Assign(changed, row.side, device_, listenSlot_, *pressed)) return;  // the other device
        // Passes on the whole binding list; the copy started from the current one, so the axis's
        // other bindings go along with it.
        input.setBindings(row.axis, changed.bindings);
    }
    // Reached also when the axis is no longer found: the wait then ends with nothing bound.
    stopListening();
}
