/*
 * Returns clips by name, synthesising and keeping a missing one on first request, and warns once
 * about a name that cannot be made.
 */
#include "engine/audio/audio_library.h"

#include "engine/audio/clip_synthesizer.h"
#include "engine/log/log.h"

namespace qm {

AudioClip* AudioLibrary::find(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    if (auto made = ClipSynthesizer::make(name)) return &add(std::move(made));
    if (warned_.insert(std::string(name)).second) Log::warning("Sound clip not found: " + std::string(name));
    return nullptr;
}

AudioClip& AudioLibrary::add(std::unique_ptr<AudioClip> clip) {
    // The name is read before the move; a clip already in the slot is destroyed.
    auto& slot = clips_[clip->name()];
    slot = std::move(clip);
    return *slot;
}

void AudioLibrary::preloadAll() {
    for (const auto& name : ClipSynthesizer::names()) find(name);
}

}  // namespace qm
