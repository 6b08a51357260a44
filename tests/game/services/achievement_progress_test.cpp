#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/services/desktop_play_services.h"
#include "engine/services/local_profile.h"
#include "engine/services/service_popup.h"
#include "engine/services/sign_in_dialog.h"
#include "engine/settings/settings_store.h"
#include "game/levels/bool_list_setting.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/services/google_manager.h"
#include "service_doubles.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

// Completed levels turn into achievements end to end: the level switcher marks progress in
// the stored settings, the game manager counts it, googleManager unlocks through the
// desktop services, whose profile keeps each unlock once.
namespace {

const std::vector<std::string> kIds = {"qm_first_level", "qm_ten_levels", "qm_twenty_levels", "qm_all_levels"};
constexpr int kLevels = 31;

// One start of the game on the stored settings and profile of `dir`.
struct GameRun {
    qm::SettingsStore store;
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    qm::DesktopPlayServices* services = nullptr;
    theManager* manager = nullptr;
    InSceneLevelSwitcher* switcher = nullptr;
    googleManager* google = nullptr;

    GameRun(const qm::test::TempDir& dir, int levelNum) : store(dir.path() / "settings.json") {
        store.load();
        world->setSettings(&store);
        for (std::size_t i = 0; i < kIds.size(); ++i)
            world->project().services.achievements.push_back({kIds[i], "Title " + std::to_string(i + 1)});
        services = &services_test::installed(*world, std::make_unique<qm::DesktopPlayServices>(
            *world, qm::DesktopPlayServices::profileFileFor(*world),
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798115012)); }));
        qm::World::CreationBatch batch(*world);
        manager = &world->createObject("theManager").addComponent<theManager>();
        manager->levelNum = levelNum;
        qm::GameObject& game = world->createObject("Game");
        switcher = &game.addComponent<InSceneLevelSwitcher>();
        for (int i = 0; i < kLevels; ++i)
            switcher->m_Levels.push_back(
                &world->createObject("Level " + std::to_string(i), &game.transform()).addComponent<InSceneLevel>());
        google = &world->createObject("Play Games").addComponent<googleManager>();
    }
    ~GameRun() {
        world.reset();
        We::theM = nullptr;
        We::eui = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(1.0 / 60.0);
    }
    std::vector<std::string> unlocked() {
        std::vector<std::string> ids;
        for (const auto& u : services->profile().unlocks) ids.push_back(u.id);
        return ids;
    }
    // The character reaches level n's respawn point.
    void reach(int n) { switcher->SetIndex(n); }
};

void writeSignedInProfile(const qm::test::TempDir& dir, std::vector<qm::LocalProfile::Unlock> unlocks = {}) {
    qm::LocalProfile p;
    p.playerId = "local-0123456789abcdef";
    p.playerName = "Ada";
    p.signedIn = true;
    p.unlocks = std::move(unlocks);
    ASSERT_TRUE(p.save(dir.path() / qm::DesktopPlayServices::kProfileFileName));
}

TEST(AchievementProgressTest, EachAchievementUnlocksWhenItsCountOfCompletedLevelsIsReached) {
    qm::test::TempDir dir;
    writeSignedInProfile(dir);
    GameRun run(dir, 0);
    run.frames(1);
    ASSERT_TRUE(run.google->getUser());  // silently, from the profile
    qm::LogCapture log;

    std::vector<int> unlockedAfter;  // levels completed when each unlock appeared
    std::size_t seen = 0;
    for (int n = 0; n < kLevels; ++n) {
        run.reach(n);
        if (run.unlocked().size() > seen) {
            seen = run.unlocked().size();
            unlockedAfter.push_back(n);  // reaching level n completes level n - 1: n levels done
        }
    }
    // The last level counts once the ending has run and a respawn point is reached.
    run.switcher->finishAll = true;
    run.reach(0);
    if (run.unlocked().size() > seen) unlockedAfter.push_back(kLevels);

    EXPECT_EQ(unlockedAfter, (std::vector<int>{1, 10, 20, 31}));
    EXPECT_EQ(run.unlocked(), kIds);
    for (const char* line : {"checkAchievement:1", "checkAchievement:10", "checkAchievement:20", "checkAchievement:31"})
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, line)) << line;
    run.frames(1);
    EXPECT_EQ(run.services->popup()->text(), "Title 1");  // announced in turn
}

TEST(AchievementProgressTest, TheTenthCompletionUnlocksTheSecondOnceAndARestartDoesNotAgain) {
    qm::test::TempDir dir;
    writeSignedInProfile(dir, {{"qm_first_level", "2026-01-01T10:00:00Z"}});
    {
        // Nine levels done, the tenth under way.
        qm::SettingsStore store(dir.path() / "settings.json");
        std::vector<bool> done(kLevels, false);
        for (int i = 0; i < 9; ++i) done[static_cast<std::size_t>(i)] = true;
        BoolListSetting::Write(&store, "CompleteLevel", done);
        store.setInt("nowlevel", 9);
        store.save();
    }
    {
        GameRun run(dir, 9);
        run.frames(2);
        ASSERT_TRUE(run.google->getUser());
        run.reach(9);  // the start of level 9 again: nothing completed
        EXPECT_EQ(run.unlocked().size(), 1u);
        run.reach(10);
        EXPECT_EQ(run.unlocked(), (std::vector<std::string>{"qm_first_level", "qm_ten_levels"}));
        run.reach(10);  // after a death, the same respawn point again
        run.frames(2);
        EXPECT_EQ(run.services->popupsShown(), 1);
    }
    {
        GameRun restart(dir, 10);
        restart.frames(2);
        ASSERT_TRUE(restart.google->getUser());
        EXPECT_EQ(restart.manager->nowLevel, 10);
        restart.reach(10);
        // Level 9 picked again in the level selection and finished again: the count is still
        // ten and the unlock is asked for again, but the profile has it already.
        restart.manager->nowLevel = 9;
        qm::LogCapture log;
        restart.reach(10);
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "checkAchievement:10"));
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "unlock"));
        restart.frames(2);
        EXPECT_EQ(restart.services->popupsShown(), 0);
        EXPECT_EQ(restart.unlocked(), (std::vector<std::string>{"qm_first_level", "qm_ten_levels"}));
        EXPECT_EQ(restart.services->profile().findUnlock("qm_first_level")->unlockedAt, "2026-01-01T10:00:00Z");
    }
}

TEST(AchievementProgressTest, NothingIsUnlockedWhileSignedOutNorLaterWhenSigningIn) {
    qm::test::TempDir dir;
    GameRun run(dir, 0);
    run.frames(1);
    // No profile yet: the silent sign-in fails and the sign-in dialog opens; the player cancels.
    ASSERT_NE(run.services->dialog(), nullptr);
    run.services->dialog()->cancel();
    ASSERT_FALSE(run.google->getUser());
    qm::LogCapture log;
    run.reach(0);
    run.reach(1);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "checkAchievement:1"));
    EXPECT_FALSE(log.contains(qm::LogLevel::Info, "unlock"));
    EXPECT_EQ(log.count(qm::LogLevel::Warning), 0);  // not even asked
    // Signing in afterwards does not catch up on the missed unlock.
    run.google->denglu();
    run.services->dialog()->setName("Ada");
    run.services->dialog()->signIn();
    ASSERT_TRUE(run.google->getUser());
    EXPECT_TRUE(run.unlocked().empty());
    run.reach(2);
    EXPECT_TRUE(run.unlocked().empty());
}

}  // namespace
