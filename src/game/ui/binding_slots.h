#pragma once

#include <string>
#include <vector>

#include "engine/input/input_axis.h"

// Which device's bindings a controls page shows and changes.
enum class BindingDevice { Keyboard, Gamepad };

// One line of the controls page: an input, or one side of a two-sided input (a movement
// axis has a line for each direction). `side` is +1 or -1.
struct BindingRow {
    std::string axis;
    int side = 1;
    bool operator==(const BindingRow&) const = default;
};

// How the controls page reads and changes the input-mapping facility's bindings: per row
// and device, two slots, the first and second binding of that device (keys for the
// keyboard; buttons and sticks for a gamepad).
class BindingSlots {
public:
    static constexpr int kSlots = 2;

    // A row per axis, two for an axis that has a negative side or a stick.
    static std::vector<BindingRow> Rows(const std::vector<qm::InputAxis>& axes);
    static bool Fits(qm::BindingKind kind, BindingDevice device);
    // The position in axis.bindings of the device's slot-th binding, or -1.
    static int BindingIndex(const qm::InputAxis& axis, BindingDevice device, int slot);
    // What a binding gives one side of its axis: "key:space", "button:a", "stick:leftx:-",
    // "" when it gives that side nothing.
    static std::string Control(const qm::InputBinding& binding, int side);
    // The control in slot `slot` of a row, "" when the slot is empty.
    static std::string SlotControl(const qm::InputAxis& axis, int side, BindingDevice device, int slot);
    // "Space", "Left Shift", "A", "D-pad ↑", "Left stick ←" (Chinese where it has words).
    static std::string ControlName(const std::string& control, bool chinese);
    static std::string RowLabel(const BindingRow& row, bool chinese);

    // Puts the control just pressed into a row's slot: a key on the keyboard, a button or a
    // stick push on a gamepad. False, with nothing changed, when it does not fit the device.
    static bool Assign(qm::InputAxis& axis, int side, BindingDevice device, int slot, const qm::InputBinding& pressed);

    // For each row, the rows that share one of its controls on this device where the
    // defaults do not share it (the defaults' own sharing, such as "w" for moving up and
    // jumping, is intended).
    static std::vector<std::vector<int>> Conflicts(const std::vector<BindingRow>& rows,
                                                   const std::vector<qm::InputAxis>& axes,
                                                   const std::vector<qm::InputAxis>& defaults, BindingDevice device);
    // The controls a row uses on a device.
    static std::vector<std::string> Controls(const std::vector<qm::InputAxis>& axes, const BindingRow& row,
                                             BindingDevice device);
};
