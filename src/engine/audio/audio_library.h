#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace qm {

// The world's sound clips by name ("music_menu", "music_level1", "jump", ...). The built-in
// clips are synthesised on first request, or all at once by preloadAll() when the window
// starts, so headless runs that never play a sound never pay for them. Scene data names
// clips by these names.
class AudioLibrary {
public:
    // Null (and one warning per name) when no clip has that name.
    AudioClip* find(std::string_view name);
    // Adds or replaces a clip under its own name.
    AudioClip& add(std::unique_ptr<AudioClip> clip);
    void preloadAll();
    std::size_t loadedCount() const { return clips_.size(); }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace qm
