#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

// Random play as input-script events, the same from the same seed on every machine: every
// button pressed and released at random, the axes pushed, the on-screen jump tapped, and
// the joystick pushed in every direction at lengths from zero to well beyond 1 (a scripted
// vector can take any value).
class SoakInput {
public:
    SoakInput(std::uint64_t seed, std::vector<std::string> buttons);

    // The events of the next frame (`frame` is written into them).
    std::vector<nlohmann::json> next(std::int64_t frame);

private:
    std::uint64_t nextBits();
    float unit();  // [0, 1)
    float joystickLength();
    nlohmann::json joystick();

    std::uint64_t state_;
    std::vector<std::string> buttons_;
    std::vector<bool> held_;
    bool screenJumpHeld_ = false;
};

}  // namespace soak
