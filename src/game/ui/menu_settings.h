#pragma once

namespace qm {
class World;
}

// The stored options as the menus read them, with the defaults a fresh install has.
class MenuSettings {
public:
    static constexpr const char* kLanguage = "language";
    static constexpr const char* kScreen = "screen";
    static constexpr const char* kResolution = "resolution";
    static constexpr const char* kQuality = "quality";
    static constexpr const char* kBrightness = "brightness";
    static constexpr const char* kMusic = "musicValue";
    static constexpr const char* kSound = "soundValue";
    static constexpr const char* kJoy = "joy";

    // "language" is 1 (absent reads as 0).
    static bool chinese(const qm::World& world);
    // The integer or float under `key`, `absent` when there is none (or no store).
    static int readInt(const qm::World& world, const char* key, int absent);
    static float readFloat(const qm::World& world, const char* key, float absent);
    // As above, but a stored value outside lo..hi (a hand-edited file) reads as `absent`,
    // with a warning naming the key.
    static int readIntIn(const qm::World& world, const char* key, int absent, int lo, int hi);
    static float readFloatIn(const qm::World& world, const char* key, float absent, float lo, float hi);
    static void writeInt(qm::World& world, const char* key, int value);
    static void writeFloat(qm::World& world, const char* key, float value);
};
