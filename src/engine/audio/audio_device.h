#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace qm {

class AudioClip;

// The sound card through SDL_mixer. Each voice gets a mixer channel of its own until it is
// stopped, so a finished channel is never handed to another voice behind our back.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False with `error` when there is no usable device.
    bool open(std::string& error);
    void close();
    bool isOpen() const { return open_; }

    // Starts a voice; -1 when every channel is taken. `volume` 0..1.
    int start(const AudioClip& clip, bool loop, float volume);
    void stop(int voice);
    void setVolume(int voice, float volume);

private:
    struct Chunk {
        std::vector<std::int16_t> pcm;  // interleaved stereo at the device rate
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* chunkFor(const AudioClip& clip);
    int freeChannel();

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    std::map<std::uint64_t, Chunk> chunks_;  // by clip instance id
    std::vector<bool> busy_;
};

}  // namespace qm
