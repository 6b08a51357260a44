/*
 * Plays a scene's clip list as an endless rotation. startSceneMusic() must come first, since it
 * finds the sound source that playTrack() needs. playTrack() starts a clip and a timed routine,
 * and that routine calls playTrack() again with the next index and the same looping mode.
 */
#include "game/levels/scene_music.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/settings/settings_store.h"

namespace {

float storedVolume(const qm::World& world, const char* key) {
    const qm::SettingsStore* s = world.settings();
    return s ? s->getFloat(key, 1.0f) : 1.0f;
}

}  // namespace

void SceneMusic::visitMusicFields(qm::FieldVisitor& v) { v.field("gameAudios", gameAudios, "the scene's music clips"); }

void SceneMusic::startSceneMusic() {
    BackAudio = getComponent<qm::AudioSource>();
    if (qm::AudioSource* source = BackAudio.get()) source->volume = storedVolume(world(), "musicValue");
    qm::AudioSystem::of(world()).setListenerVolume(storedVolume(world(), "soundValue"));
    playloopmusic(0);
}

// Wraps at the end: with 3 clips, index 2 gives (2 + 1) % 3 = 0. An empty list gives 0, which
// playTrack() then rejects.
int SceneMusic::nextIndex() const {
    const int count = static_cast<int>(gameAudios.size());
    return count > 0 ? (nowMusic + 1) % count : 0;
}

void SceneMusic::playloopmusic(int i) { playTrack(i, true); }

void SceneMusic::playmusic(int i) { playTrack(i, false); }

void SceneMusic::playTrack(int i, bool looping) {
    qm::AudioSource* source = BackAudio.get();
    if (!source || i < 0 || i >= static_cast<int>(gameAudios.size())) return;
    nowMusic = i;
    source->stop();
    source->clipName = gameAudios[static_cast<std::size_t>(i)];
    source->loop = looping;
    source->play();
    const qm::AudioClip* clip = source->clip();
    // A looping clip of 30 seconds gives 30 * 5 = 150 seconds until the change.
    const float plays = looping ? static_cast<float>(kPlaysPerTrack) : 1.0f;
    // A track chosen from outside must cancel the change still pending for the former one, or two
    // rotations would run.
    stopRoutine(rotation_);
    rotation_ = startRoutine(nextTrack(clip ? clip->length() * plays : 0.0f, looping));
}

qm::Routine SceneMusic::nextTrack(float seconds, bool looping) {
    // A clip that cannot be found would rotate every frame; it waits a second instead.
    co_await qm::WaitSeconds{seconds > 0.0f ? seconds : 1.0f};
    nowMusic = nextIndex();
    playTrack(nowMusic, looping);
}
