#pragma once

namespace qm {
class World;
}

// Short gamepad rumbles for the moments that hit hard, while the stored vibration option
// ("zhengdong": absent or 0 on, 1 off) is on. Nothing happens without a connected pad
// that can rumble, and nothing in headless runs.
class GamepadRumble {
public:
    // Whether the player wants vibration.
    static bool IsOn(const qm::World& a_World);
    // Returns whether the rumble was asked of the pads (the option is on and the world has
    // input devices); how many pads took it is theirs to say.
    static bool Death(qm::World& a_World);
    static bool HardLanding(qm::World& a_World);
    // A spring or launcher throws the character.
    static bool TakeOff(qm::World& a_World);
    static bool Play(qm::World& a_World, float a_Strength, int a_Milliseconds);
};
