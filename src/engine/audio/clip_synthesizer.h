#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class AudioClip;

// Makes the game's sounds in code: three music loops a few bars long ("music_menu",
// "music_level1", "music_level2") and the effects "jump", "land", "spring", "teleport",
// "checkpoint", "death" and "button", and the mechanisms' sounds (MechanismSounds).
// Deterministic: a name always gives the same samples.
class ClipSynthesizer {
public:
    static constexpr int kSampleRate = 44100;

    static const std::vector<std::string>& names();
    // Null for an unknown name.
    static std::unique_ptr<AudioClip> make(std::string_view name);
};

}  // namespace qm
