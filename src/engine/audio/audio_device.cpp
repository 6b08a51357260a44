/*
 * Plays clips on SDL_mixer channels, with the channel index serving as the voice number callers
 * keep. Starting a voice converts the clip to 16-bit stereo once, caches that by clip id, then
 * claims a channel. busy_ mirrors the allocated channels and stays set after a sound runs out,
 * until stop() is called. Nothing plays before open() succeeds, and close() drops the cached
 * chunks.
 */
#include "engine/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/audio_clip.h"

namespace qm {

namespace {

constexpr int kRate = 44100;
constexpr int kFirstChannels = 24;
constexpr int kMostChannels = 64;

int mixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open(std::string& error) {
    if (open_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsAudioSubsystem_ = true;
    }
    // No format changes allowed: SDL converts for the card, our chunks stay in one format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = Mix_GetError();
        // Undoes only what this call started; an audio subsystem that was already initialised
        // elsewhere is left running.
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return false;
    }
    Mix_AllocateChannels(kFirstChannels);
    busy_.assign(kFirstChannels, false);
    open_ = true;
    return true;
}

void AudioDevice::close() {
    if (!open_) return;
    // Channels are halted before the chunks they read from are freed.
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    busy_.clear();
    Mix_CloseAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    open_ = false;
}

Mix_Chunk* AudioDevice::chunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.instanceId());
    if (it != chunks_.end()) return it->second.chunk;
    Chunk c;
    const auto& in = clip.samples();
    // Clips made at another rate are stepped through at ours (nearest sample): only
    // imported clips could differ, and only in pitch accuracy.
    const double step = static_cast<double>(clip.sampleRate()) / kRate;
    // A 22050 Hz clip gives step 0.5, so 100 samples become 200 frames, each sample used twice. An
    // empty clip gives none, so size() - 1 below is never reached.
    const std::size_t frames = static_cast<std::size_t>(in.size() / step);
    c.pcm.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        float s = in[std::min(in.size() - 1, static_cast<std::size_t>(i * step))];
        auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        c.pcm[2 * i] = c.pcm[2 * i + 1] = v;
    }
    if (c.pcm.empty()) return nullptr;
    // SDL_mixer only borrows this buffer, so pcm has to stay alive and unmoved in memory as long
    // as the chunk.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * sizeof(std::int16_t)));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip.instanceId(), std::move(c));  // moving the vector keeps its buffer
    return chunk;
}

int AudioDevice::freeChannel() {
    for (std::size_t i = 0; i < busy_.size(); ++i)
        if (!busy_[i]) return static_cast<int>(i);
    if (static_cast<int>(busy_.size()) >= kMostChannels) return -1;
    // The first new index is the old size. Channels grow from 24 to 48, then to 64, where doubling
    // would give 96.
    int first = static_cast<int>(busy_.size());
    int total = std::min(kMostChannels, first * 2);
    Mix_AllocateChannels(total);
    busy_.resize(total, false);
    return first;
}

int AudioDevice::start(const AudioClip& clip, bool loop, float volume) {
    if (!open_) return -1;
    Mix_Chunk* chunk = chunkFor(clip);
    int channel = chunk ? freeChannel() : -1;
    if (channel < 0) return -1;
    Mix_Volume(channel, mixVolume(volume));
    // busy_ is set only after playback starts, so a failed start leaves the channel free.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    busy_[channel] = true;
    return channel;
}

void AudioDevice::stop(int voice) {
    if (!open_ || voice < 0 || voice >= static_cast<int>(busy_.size())) return;
    Mix_HaltChannel(voice);
    busy_[voice] = false;
}

void AudioDevice::setVolume(int voice, float volume) {
    if (!open_ || voice < 0 || voice >= static_cast<int>(busy_.size())) return;
    Mix_Volume(voice, mixVolume(volume));
}

}  // namespace qm
