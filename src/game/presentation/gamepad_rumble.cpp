/*
 * Sends rumble requests to the world's input devices, gated by a stored option. The named events
 * differ only in the strength and duration they hand to Play, which reads the option again at each
 * call, so a changed setting counts from the next rumble.
 */
#include "game/presentation/gamepad_rumble.h"

#include "engine/core/world.h"
#include "engine/input/input_devices.h"
#include "engine/settings/settings_store.h"

namespace {

constexpr const char* kVibrationKey = "zhengdong";
constexpr int kVibrationOff = 1;

}  // namespace

bool GamepadRumble::IsOn(const qm::World& a_World) {
    const qm::SettingsStore* store = a_World.settings();
    // Without a store, or with the key unset, vibration counts as on; only the value 1 turns it
    // off.
    return !store || store->getInt(kVibrationKey, 0) != kVibrationOff;
}

bool GamepadRumble::Death(qm::World& a_World) { return Play(a_World, 0.9f, 350); }

bool GamepadRumble::HardLanding(qm::World& a_World) { return Play(a_World, 0.45f, 120); }

bool GamepadRumble::TakeOff(qm::World& a_World) { return Play(a_World, 0.6f, 160); }

bool GamepadRumble::Play(qm::World& a_World, float a_Strength, int a_Milliseconds) {
    qm::InputDevices* devices = a_World.system<qm::InputDevices>();
    if (!devices || !IsOn(a_World)) return false;
    devices->rumble(a_Strength, a_Milliseconds);
    return true;
}
