#include "soak/soak_input.h"

#include <cmath>

namespace soak {

SoakInput::SoakInput(std::uint64_t seed, std::vector<std::string> buttons)
    : state_(seed), buttons_(std::move(buttons)), held_(buttons_.size(), false) {}

// splitmix64: tiny, fast and the same everywhere (the standard distributions are not).
std::uint64_t SoakInput::nextBits() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float SoakInput::unit() { return static_cast<float>(nextBits() >> 40) * (1.0f / 16777216.0f); }

float SoakInput::joystickLength() {
    const float pick = unit();
    if (pick < 0.4f) return 1.0f;
    if (pick < 0.6f) return unit();
    if (pick < 0.9f) return 1.0f + unit() * 4.0f;  // beyond 1, as a script may push it
    return 1e-6f * unit();                          // next to nothing
}

nlohmann::json SoakInput::joystick() {
    const float pick = unit();
    if (pick < 0.1f) return {0.0f, 0.0f};
    float angle = unit() * 6.2831853f;
    // Half the pushes along one of the eight compass directions, the rest anywhere.
    if (pick < 0.55f) angle = static_cast<float>(nextBits() % 8) * 0.78539816f;
    const float length = joystickLength();
    return {std::cos(angle) * length, std::sin(angle) * length};
}

std::vector<nlohmann::json> SoakInput::next(std::int64_t frame) {
    std::vector<nlohmann::json> events;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Jump toggles often; other buttons are held for a second or so.
        const float flip = buttons_[i] == "Jump" ? 0.08f : 0.02f;
        if (unit() >= flip) continue;
        held_[i] = !held_[i];
        events.push_back({{"frame", frame}, {"button", buttons_[i]}, {"down", static_cast<bool>(held_[i])}});
    }
    if (unit() < 0.05f) events.push_back({{"frame", frame}, {"joystick", joystick()}});
    if (unit() < 0.01f) {
        static const float values[] = {-2.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 2.0f};
        events.push_back({{"frame", frame},
                          {"axis", unit() < 0.5f ? "MoveRL" : "MoveUD"},
                          {"value", values[nextBits() % 7]}});
    }
    if (unit() < 0.02f) {
        screenJumpHeld_ = !screenJumpHeld_;
        events.push_back({{"frame", frame}, {"screenJump", screenJumpHeld_}});
    }
    return events;
}

}  // namespace soak
