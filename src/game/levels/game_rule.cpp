#include "game/levels/game_rule.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/routine/routine.h"
#include "engine/settings/settings_store.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/menu_hand_over.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"

namespace {

float stored(const qm::World& world, const char* key) {
    const qm::SettingsStore* s = world.settings();
    return s ? s->getFloat(key, 1.0f) : 1.0f;
}

}  // namespace

void GameRule::visitFields(qm::FieldVisitor& v) {
    v.field("levelSwitcher", levelSwitcher);
    v.field("gameAudios", gameAudios, "the scene's music clips");
}

void GameRule::start() {
    theManager* manager = We::theM.get();
    if (!manager) return;
    if (MenuHandOver* menu = MenuHandOver::Find(world())) {
        if (manager->levelNum >= 0) menu->fadeChosenLevel();
        else menu->readyGame();
    }
    BackAudio = getComponent<qm::AudioSource>();
    if (qm::AudioSource* source = BackAudio.get()) source->volume = stored(world(), "musicValue");
    qm::AudioSystem::of(world()).setListenerVolume(stored(world(), "soundValue"));
    playloopmusic(0);
    if (MenuHandOver* menu = MenuHandOver::Find(world())) menu->applyBrightness();
}

int GameRule::nextIndex() const {
    const int count = static_cast<int>(gameAudios.size());
    return count > 0 ? (nowMusic + 1) % count : 0;
}

void GameRule::playloopmusic(int i) { playTrack(i, true); }

void GameRule::playmusic(int i) { playTrack(i, false); }

void GameRule::playTrack(int i, bool looping) {
    qm::AudioSource* source = BackAudio.get();
    if (!source || i < 0 || i >= static_cast<int>(gameAudios.size())) return;
    nowMusic = i;
    source->stop();
    source->clipName = gameAudios[static_cast<std::size_t>(i)];
    source->loop = looping;
    source->play();
    const qm::AudioClip* clip = source->clip();
    const float plays = looping ? static_cast<float>(kPlaysPerTrack) : 1.0f;
    stopRoutine(rotation_);
    rotation_ = startRoutine(nextTrack(clip ? clip->length() * plays : 0.0f, looping));
}

qm::Routine GameRule::nextTrack(float seconds, bool looping) {
    // Game time: the rotation holds while the game is paused. A clip that cannot be found
    // would rotate every frame; it waits a second instead.
    co_await qm::WaitSeconds{seconds > 0.0f ? seconds : 1.0f};
    nowMusic = nextIndex();
    playTrack(nowMusic, looping);
}
