/*
 * Checks the music rotation of a level: stored volumes taken over at the start, each track looped
 * five times, then the next one. The fixture builds a world around a scratch settings store, an
 * optional manager object and one object that carries the audio source and the rule, then steps it
 * at 60 frames a second. Track lengths come from the world's own clip library, so the expected
 * switch times follow the clips.
 */
#include "game/levels/game_rule.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/settings/settings_store.h"
#include "game/levels/the_manager.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

struct GameRuleTest : ::testing::Test {
    test::TempDir dir;
    SettingsStore settings{dir.path() / "settings.json"};
    std::unique_ptr<World> world;
    GameRule* rule = nullptr;

    void make(std::vector<std::string> tracks, bool withManager = true) {
        WorldOptions o;
        o.registry = &test::gameHooks().registry;
        o.settings = &settings;
        // A second call builds the new world before the old one is destroyed. Both use the same
        // settings store, so values written earlier carry over.
        world = std::make_unique<World>(std::move(o));
        if (withManager) world->createObject("Manager").addComponent<theManager>();
        GameObject& go = world->createObject("GameRule");
        go.addComponent<AudioSource>();
        rule = &go.addComponent<GameRule>();
        rule->gameAudios = std::move(tracks);
    }
    float length(const char* clip) { return AudioSystem::of(*world).library().find(clip)->length(); }
    void seconds(float s) {
        // The cast rounds down, so a partial frame is not run.
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) world->runFrame(1.0 / 60.0);
    }
    AudioSource& source() { return *world->find("GameRule")->getComponent<AudioSource>(); }
};

TEST_F(GameRuleTest, AppliesTheStoredVolumesAndLoopsEachTrackFiveTimesOnGameTime) {
    settings.setFloat("musicValue", 0.5f);
    settings.setFloat("soundValue", 0.7f);
    make({"jump", "land"});
    world->runFrame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(source().volume, 0.5f);
    EXPECT_FLOAT_EQ(AudioSystem::of(*world).listenerVolume(), 0.7f);
    EXPECT_EQ(source().clipName, "jump");
    EXPECT_TRUE(source().loop);
    EXPECT_TRUE(source().isPlaying());

    const float five = length("jump") * 5.0f;
    // Together with the single frame above this stops a little under 0.1 s short of the switch.
    // The 0.2 s after the pause then carry game time past it.
    seconds(five - 0.1f);
    EXPECT_EQ(rule->nowMusic, 0);
    // Paused: the rotation holds, however long.
    world->time().setTimeScale(0.0f);
    seconds(five * 3.0f);
    EXPECT_EQ(rule->nowMusic, 0);
    world->time().setTimeScale(1.0f);
    seconds(0.2f);
    EXPECT_EQ(rule->nowMusic, 1);
    EXPECT_EQ(source().clipName, "land");
}

TEST_F(GameRuleTest, OneTrackWrapsToItselfAndNothingHappensWithoutAGameManager) {
    make({"jump"});
    world->runFrame(1.0 / 60.0);
    seconds(length("jump") * 5.0f + 0.1f);
    EXPECT_EQ(rule->nowMusic, 0);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_LT(source().time(), 0.2f);  // started again

    settings.setFloat("musicValue", 0.2f);
    make({"jump"}, false);
    world->runFrame(1.0 / 60.0);
    // The stored 0.2 is not applied: without the manager the source keeps volume 1.
    EXPECT_FLOAT_EQ(source().volume, 1.0f);
    EXPECT_FALSE(source().isPlaying());
}

}  // namespace
}  // namespace qm
