/*
 * Joins the enabled sources to a sound device that may be absent. Sources ask for voices through
 * here, where mute and the listener volume are applied; without a device they get -1 and carry on
 * by their own clocks. frameBegin() advances them, which also pushes volume changes to their main
 * voices.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace qm {

AudioSystem& AudioSystem::of(World& world) {
    if (AudioSystem* s = world.system<AudioSystem>()) return *s;
    return world.addSystem(std::make_unique<AudioSystem>(world));
}

AudioSystem::AudioSystem(World& world) : world_(world) {}

// Defined here because AudioDevice is only forward-declared in the header, and unique_ptr needs
// the full type to delete it.
AudioSystem::~AudioSystem() = default;

void AudioSystem::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

bool AudioSystem::openDevice() {
    if (deviceOpen()) return true;
    auto device = std::make_unique<AudioDevice>();
    std::string error;
    if (!device->open(error)) {
        Log::warning("No sound device, playing silently: " + error);
        return false;
    }
    // Stored before the restarts below, which reach the device through startVoice().
    device_ = std::move(device);
    library_.preloadAll();
    // Loops started before the device opened (menu music on the first frame) become audible.
    for (const auto& s : sources_)
        if (s) s->restartVoice();
    return true;
}

void AudioSystem::closeDevice() {
    // Voice numbers die with the device; one left over would make restartVoice() skip its loop
    // after reopening.
    for (const auto& s : sources_)
        if (s) s->dropVoices();
    device_.reset();
}

bool AudioSystem::deviceOpen() const { return device_ && device_->isOpen(); }

void AudioSystem::addSource(AudioSource& source) {
    for (const auto& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(source);
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase_if(sources_, [&source](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
}

int AudioSystem::startVoice(const AudioClip& clip, bool loop, float volume) {
    // A muted voice still starts, at volume 0, so a source's main voice is heard again after
    // unmuting. Otherwise 0.5 at listener volume 0.5 plays at 0.25.
    return deviceOpen() ? device_->start(clip, loop, muted_ ? 0.0f : volume * listenerVolume_) : -1;
}

void AudioSystem::stopVoice(int voice) {
    if (deviceOpen()) device_->stop(voice);
}

void AudioSystem::setVoiceVolume(int voice, float volume) {
    if (deviceOpen()) device_->setVolume(voice, muted_ ? 0.0f : volume * listenerVolume_);
}

void AudioSystem::frameBegin(World& world) {
    const float dt = world.time().unscaledDeltaTime();
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const auto& s : sources_) s->advance(dt);
}

}  // namespace qm
