/*
 * Runs a clip's playback on its own clock and treats the device voice as an optional extra. play()
 * resolves the clip, resets the clock and asks AudioSystem for a voice, which is -1 when silent.
 * advance() then moves the clock, wraps loops and ends finished sounds. A device channel stays
 * taken until it is stopped, so ending a sound also has to hand its voice back.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"

namespace qm {

void AudioSource::visitFields(FieldVisitor& v) {
    v.field("clip", clipName, "name of a clip in the sound library (\"music_menu\", \"jump\", ...)");
    v.field("volume", volume);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake);
}

// May be null and never creates the system, unlike AudioSystem::of, so stopping or disabling a
// source does not bring one into being.
AudioSystem* AudioSource::system() const { return world().system<AudioSystem>(); }

float AudioSource::clampedVolume() const { return std::clamp(volume, 0.0f, 1.0f); }

AudioClip* AudioSource::clip() {
    // Looks up again when clipName was changed or the clip is null. An empty name skips this and
    // keeps whatever clip_ holds.
    if (!clipName.empty() && (clipName != resolvedName_ || !clip_)) {
        resolvedName_ = clipName;
        clip_ = AudioSystem::of(world()).library().find(clipName);
    }
    return clip_.get();
}

void AudioSource::setClip(AudioClip* clip) {
    clip_ = clip;
    // Both names match afterwards, so clip() keeps this clip without asking the library, even if
    // it is not in there.
    clipName = resolvedName_ = clip ? clip->name() : "";
}

void AudioSource::play() {
    AudioClip* c = clip();
    AudioSystem& audio = AudioSystem::of(world());
    if (voice_ >= 0) audio.stopVoice(voice_);
    voice_ = -1;
    if (!c || c->length() <= 0.0f) {
        playing_ = false;
        return;
    }
    playing_ = true;
    time_ = 0.0;
    voice_ = audio.startVoice(*c, loop, clampedVolume());
}

void AudioSource::stop() {
    if (AudioSystem* audio = system()) {
        if (voice_ >= 0) audio->stopVoice(voice_);
        for (const auto& shot : oneShots_)
            if (shot.voice >= 0) audio->stopVoice(shot.voice);
    }
    voice_ = -1;
    oneShots_.clear();
    playing_ = false;
    time_ = 0.0;
}

void AudioSource::playOneShot(AudioClip* shot, float volumeScale) {
    if (!shot || shot->length() <= 0.0f) return;
    // The volume is fixed here; advance() updates only the main voice.
    int voice = AudioSystem::of(world()).startVoice(*shot, false, clampedVolume() * std::clamp(volumeScale, 0.0f, 1.0f));
    oneShots_.push_back({Ref<AudioClip>(shot), volumeScale, 0.0, voice});
}

void AudioSource::onEnable() {
    AudioSystem::of(world()).addSource(*this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    if (AudioSystem* audio = system()) audio->removeSource(*this);
}

namespace {

// Half a sample: a clip whose end falls on a frame boundary ends in that frame.
bool reachedEnd(double time, const AudioClip& clip) { return time + 0.5 / clip.sampleRate() >= clip.length(); }

}  // namespace

void AudioSource::advance(float seconds) {
    AudioSystem* audio = system();
    if (playing_) {
        const double length = clip_ ? clip_->length() : 0.0;
        time_ += seconds;
        if (length <= 0.0) {
            stop();
        } else if (reachedEnd(time_, *clip_)) {
            if (loop) {
                // The half sample added matches reachedEnd(): a 2 s clip at 44100 Hz and time
                // 1.999995 wraps to about 0 instead of staying at its end. The voice is left alone
                // because the device loops it itself.
                time_ = std::fmod(time_ + 0.5 / clip_->sampleRate(), length);
            } else {
                if (audio && voice_ >= 0) audio->stopVoice(voice_);
                voice_ = -1;
                playing_ = false;
                time_ = 0.0;
            }
        }
        if (audio && voice_ >= 0) audio->setVoiceVolume(voice_, clampedVolume());
    }
    for (auto& shot : oneShots_) shot.time += seconds;
    std::erase_if(oneShots_, [audio](const OneShot& shot) {
        bool done = !shot.clip || reachedEnd(shot.time, *shot.clip);
        if (done && audio && shot.voice >= 0) audio->stopVoice(shot.voice);
        return done;
    });
}

void AudioSource::restartVoice() {
    if (!playing_ || !loop || !clip_ || voice_ >= 0) return;
    voice_ = AudioSystem::of(world()).startVoice(*clip_, true, clampedVolume());
}

void AudioSource::dropVoices() {
    // Forgets the numbers without stopping them; the clock and playing state go on.
    voice_ = -1;
    for (auto& shot : oneShots_) shot.voice = -1;
}

}  // namespace qm
