/*
 * Translates between input axes and the rows and slots of a controls page. Controls pass through
 * it as strings: Control() writes them with a "key:", "button:" or "stick:" prefix, ControlName()
 * parses them for display, and Conflicts() compares them for equality, so the format must stay the
 * same in all three. Slots are not stored; a slot is the position of a binding among those of the
 * same device, counted afresh by BindingIndex(). Only Assign() changes an axis, and the caller
 * owns the axes throughout.
 */
#include "game/ui/binding_slots.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// The result points into the caller's vector and is valid only while that vector is not changed.
const qm::InputAxis* findAxis(const std::vector<qm::InputAxis>& axes, const std::string& name) {
    for (const auto& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

// Capitalises the first letter and each one after a space: "left shift" becomes "Left Shift". The
// cast to unsigned char is needed because toupper() is undefined for negative char values.
std::string titleCase(std::string s) {
    bool start = true;
    for (char& c : s) {
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return s;
}

std::string keyName(const std::string& key) {
    static const std::map<std::string, std::string> names = {
        {"return", "Enter"}, {"escape", "Esc"},  {"up", "↑"},      {"down", "↓"},
        {"left", "←"},       {"right", "→"},     {"keypad enter", "Keypad Enter"}};
    auto it = names.find(key);
    return it != names.end() ? it->second : titleCase(key);
}

std::string buttonName(const std::string& button, bool chinese) {
    static const std::map<std::string, std::string> names = {
        {"a", "A"},           {"b", "B"},           {"x", "X"},  {"y", "Y"}, {"start", "Start"}, {"back", "Back"},
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"leftstick", "L3"}, {"rightstick", "R3"}, {"guide", "Guide"}};
    auto it = names.find(button);
    if (it != names.end()) return it->second;
    // Only the English word ends in a space, as the Chinese one joins the arrow directly.
    const std::string pad = chinese ? "十字键" : "D-pad ";
    if (button == "dpup") return pad + "↑";
    if (button == "dpdown") return pad + "↓";
    if (button == "dpleft") return pad + "←";
    if (button == "dpright") return pad + "→";
    return titleCase(button);
}

// SDL's sticks read +y downwards.
std::string stickName(const std::string& stick, bool positive, bool chinese) {
    // Triggers have one name whichever direction is asked for.
    if (stick == "lefttrigger") return "LT";
    if (stick == "righttrigger") return "RT";
    // Names are read by their ends: "leftx" is the left stick, horizontal. Whatever does not start
    // with "left" counts as right, and whatever does not end in "x" as vertical.
    const bool left = stick.rfind("left", 0) == 0;
    const bool x = !stick.empty() && stick.back() == 'x';
    const std::string arrow = x ? (positive ? "→" : "←") : (positive ? "↓" : "↑");
    return (chinese ? (left ? "左摇杆" : "右摇杆") : (left ? "Left stick " : "Right stick ")) + arrow;
}

struct RowWords {
    const char* zh;
    const char* en;
};

// Each entry holds the words for side +1 first and side -1 second, so "MoveRL" with side -1 gives
// "Move left". An unknown axis gives null pointers, which RowLabel() tests for.
RowWords rowWords(const BindingRow& row) {
    static const std::map<std::string, std::pair<RowWords, RowWords>> words = {
        {"MoveUD", {{"向上", "Move up"}, {"向下", "Move down"}}},
        {"MoveRL", {{"向右", "Move right"}, {"向左", "Move left"}}},
        {"Jump", {{"跳跃", "Jump"}, {"跳跃", "Jump"}}},
        {"Jump1", {{"跳跃（上）", "Jump (up)"}, {"跳跃（上）", "Jump (up)"}}},
        {"Crouch", {{"下蹲", "Crouch"}, {"下蹲", "Crouch"}}},
        {"Sprint", {{"奔跑", "Sprint"}, {"奔跑", "Sprint"}}},
        {"Dash", {{"冲刺", "Dash"}, {"冲刺", "Dash"}}},
        {"ClimbRelease", {{"松手", "Let go"}, {"松手", "Let go"}}},
        {"TeleportEnter", {{"进入传送门", "Enter a teleporter"}, {"进入传送门", "Enter a teleporter"}}},
        {"Horizontal", {{"菜单向右", "Menu right"}, {"菜单向左", "Menu left"}}},
        {"Vertical", {{"菜单向上", "Menu up"}, {"菜单向下", "Menu down"}}},
        {"Submit", {{"确认", "Confirm"}, {"确认", "Confirm"}}},
        {"Cancel", {{"返回", "Back"}, {"返回", "Back"}}},
        {"CancelJoy", {{"暂停", "Pause"}, {"暂停", "Pause"}}}};
    auto it = words.find(row.axis);
    if (it == words.end()) return {nullptr, nullptr};
    return row.side > 0 ? it->second.first : it->second.second;
}

}  // namespace

std::vector<BindingRow> BindingSlots::Rows(const std::vector<qm::InputAxis>& axes) {
    std::vector<BindingRow> rows;
    for (const auto& a : axes) {
        rows.push_back({a.name, 1});
        // One binding with a negative control, on either device, is enough for a second row. A
        // stick counts by its kind, since its single binding drives both directions.
        const bool twoSided = std::any_of(a.bindings.begin(), a.bindings.end(), [](const qm::InputBinding& b) {
            return !b.negative.empty() || b.kind == qm::BindingKind::GamepadStick;
        });
        if (twoSided) rows.push_back({a.name, -1});
    }
    return rows;
}

// Compares two yes-or-no answers: keys fit the keyboard only, and every other kind fits the
// gamepad only.
bool BindingSlots::Fits(qm::BindingKind kind, BindingDevice device) {
    return (kind == qm::BindingKind::Key) == (device == BindingDevice::Keyboard);
}

int BindingSlots::BindingIndex(const qm::InputAxis& axis, BindingDevice device, int slot) {
    // `seen` advances only for bindings that fit the device, because && skips the rest otherwise.
    // With key, button, key, keyboard slot 1 is index 2 and gamepad slot 0 is index 1.
    int seen = 0;
    for (std::size_t i = 0; i < axis.bindings.size(); ++i)
        if (Fits(axis.bindings[i].kind, device) && seen++ == slot) return static_cast<int>(i);
    return -1;
}

std::string BindingSlots::Control(const qm::InputBinding& b, int side) {
    switch (b.kind) {
        case qm::BindingKind::Key: {
            const std::string& k = side > 0 ? b.positive : b.negative;
            return k.empty() ? "" : "key:" + k;
        }
        case qm::BindingKind::GamepadButton: {
            const std::string& k = side > 0 ? b.positive : b.negative;
            return k.empty() ? "" : "button:" + k;
        }
        // `invert` flips the direction: side +1 gives ":+" when it is false and ":-" when true,
        // and side -1 the reverse. The stick's name is in `positive` for both sides.
        case qm::BindingKind::GamepadStick: {
            // The stick direction that pushes this side of the axis.
            const bool positive = (side > 0) != b.invert;
            return b.positive.empty() ? "" : "stick:" + b.positive + (positive ? ":+" : ":-");
        }
    }
    return "";
}

// An empty result means either that the slot has no binding or that its binding gives this side
// nothing.
std::string BindingSlots::SlotControl(const qm::InputAxis& axis, int side, BindingDevice device, int slot) {
    const int i = BindingIndex(axis, device, slot);
    return i < 0 ? "" : Control(axis.bindings[static_cast<std::size_t>(i)], side);
}

std::string BindingSlots::ControlName(const std::string& control, bool chinese) {
    // rfind() with position 0 is a prefix test, and the substr() offsets are the prefix lengths.
    if (control.rfind("key:", 0) == 0) return keyName(control.substr(4));
    if (control.rfind("button:", 0) == 0) return buttonName(control.substr(7), chinese);
    if (control.rfind("stick:", 0) == 0) {
        const std::string rest = control.substr(6);
        // For "stick:leftx:-" the rest is "leftx:-", which splits at its last colon into the stick
        // "leftx" and a negative direction.
        const std::size_t colon = rest.rfind(':');
        return stickName(rest.substr(0, colon), colon != std::string::npos && rest.substr(colon + 1) == "+", chinese);
    }
    return "—";
}

std::string BindingSlots::RowLabel(const BindingRow& row, bool chinese) {
    const RowWords w = rowWords(row);
    // An axis without words is shown by its own name, with a minus sign for the negative side.
    if (!w.zh) return row.axis + (row.side < 0 ? " −" : "");
    return chinese ? w.zh : w.en;
}

bool BindingSlots::Assign(qm::InputAxis& axis, int side, BindingDevice device, int slot, const qm::InputBinding& pressed) {
    // All checks come before any change, so a refused control leaves the axis untouched.
    if (!Fits(pressed.kind, device) || slot < 0 || slot >= kSlots) return false;
    const int index = BindingIndex(axis, device, slot);
    qm::InputBinding next;
    // Control() must read the stored binding back as the push just made. A push of "leftx" that
    // arrives with invert true, put on side -1, is stored with invert false, and Control() then
    // gives "stick:leftx:-" for that side.
    if (pressed.kind == qm::BindingKind::GamepadStick) {
        // A stick covers both sides; pushed this row's way, it reads as this row's side.
        next = {qm::BindingKind::GamepadStick, pressed.positive, "", pressed.invert != (side < 0)};
    } else {
        // A binding of the same kind is copied so that its other side survives: with "d" and "a"
        // in the slot, assigning "left" to side -1 keeps "d". A different kind starts empty, so
        // replacing a stick by a button drops both of the stick's directions.
        if (index >= 0 && axis.bindings[static_cast<std::size_t>(index)].kind == pressed.kind)
            next = axis.bindings[static_cast<std::size_t>(index)];
        else
            next = {pressed.kind, "", "", false};
        (side > 0 ? next.positive : next.negative) = pressed.positive;
    }
    // An unused slot is filled by appending, so the control lands in the device's first free slot:
    // asking for slot 1 while slot 0 is empty fills slot 0.
    if (index >= 0) axis.bindings[static_cast<std::size_t>(index)] = next;
    else axis.bindings.push_back(next);
    return true;
}

std::vector<std::string> BindingSlots::Controls(const std::vector<qm::InputAxis>& axes, const BindingRow& row,
                                                BindingDevice device) {
    std::vector<std::string> out;
    const qm::InputAxis* axis = findAxis(axes, row.axis);
    if (!axis) return out;
    // Covers every binding of the device, including those beyond the kSlots that Assign() can
    // reach.
    for (const auto& b : axis->bindings)
        if (Fits(b.kind, device))
            if (std::string c = Control(b, row.side); !c.empty()) out.push_back(c);
    return out;
}

std::vector<std::vector<int>> BindingSlots::Conflicts(const std::vector<BindingRow>& rows,
                                                      const std::vector<qm::InputAxis>& axes,
                                                      const std::vector<qm::InputAxis>& defaults, BindingDevice device) {
    std::vector<std::vector<int>> out(rows.size());
    // The same rows are read from the current axes and from the defaults. An axis missing from the
    // defaults yields an empty list, so nothing it shares is excused.
    std::vector<std::vector<std::string>> now(rows.size()), before(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        now[i] = Controls(axes, rows[i], device);
        before[i] = Controls(defaults, rows[i], device);
    }
    auto has = [](const std::vector<std::string>& list, const std::string& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    // Each pair is visited once and recorded in both directions, and the break lists a partner
    // once however many controls are shared. If rows 0 and 3 now both use "key:space" and the
    // defaults did not give it to both, out[0] gets 3 and out[3] gets 0. The numbers are indices
    // into `rows`.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            for (const std::string& c : now[i])
                if (has(now[j], c) && !(has(before[i], c) && has(before[j], c))) {
                    out[i].push_back(static_cast<int>(j));
                    out[j].push_back(static_cast<int>(i));
                    break;
                }
    return out;
}
