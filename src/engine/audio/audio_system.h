#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_library.h"
#include "engine/core/engine_system.h"
#include "engine/core/ref.h"

namespace qm {

class AudioClip;
class AudioDevice;
class AudioSource;

// The world's sound: the clip library, the global listener volume and the enabled sources.
// Sources keep their own playback clock, advanced once per frame by the real frame time
// (a paused game, time scale 0, does not stop sounds, just as a sound card would not), so
// without a sound device (CI, headless, tests) sources stay silent but report the same
// playing state and times. The device is opened only when the window asks (openDevice).
class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& of(World& world);
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioLibrary& library() { return library_; }

    // 0..1, applied on top of every source's volume.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // Silences everything on top of the listener volume (the window lost the focus).
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Opens the sound card; false (with a warning) leaves every source silent.
    bool openDevice();
    void closeDevice();
    bool deviceOpen() const;

    // --- used by AudioSource ---
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    // A voice on the device; -1 when silent. `volume` is the source's, before the listener's.
    int startVoice(const AudioClip& clip, bool loop, float volume);
    void stopVoice(int voice);
    void setVoiceVolume(int voice, float volume);

    void frameBegin(World& world) override;

private:
    World& world_;
    AudioLibrary library_;
    std::unique_ptr<AudioDevice> device_;  // declared after the library: closed before clips go
    float listenerVolume_ = 1.0f;
    bool muted_ = false;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace qm
