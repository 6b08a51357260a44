/*
 * Exercises the manager component in a small test world: how it takes and gives up its global
 * slot, reads the last reached level, turns a count of completed levels into an achievement index
 * and passes earned achievements to an unlocker found in the world. The fixture hands the world a
 * settings store in a temporary directory before any object exists, so a test can store values
 * first and then add the manager that reads them. The last test needs no world and pins the text
 * form of the stored list.
 */
#include "game/levels/the_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene_manager.h"
#include "engine/input/input_map.h"
#include "engine/log/log_capture.h"
#include "engine/settings/settings_store.h"
#include "game/levels/achievement_unlocker.h"
#include "game/levels/bool_list_setting.h"
#include "game/levels/debug_start_play.h"
#include "game/levels/we.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "support/game_globals.h"

namespace {

struct ManagerTest : ::testing::Test {
    // Member order matters: the store's path is built from dir, and since members are destroyed in
    // reverse, dir also outlives the store.
    qm::test::TempDir dir;
    qm::SettingsStore store{dir.path() / "settings.json"};
    std::unique_ptr<qm::World> world = qm::test::makeWorld();

    ManagerTest() { world->setSettings(&store); }
    ~ManagerTest() override {
        // The world holds a pointer to the store, so it goes first, and the globals are reset only
        // once its objects are gone.
        world.reset();
        qm::test::resetGameGlobals();
    }
    theManager& addManager(const std::string& name = "theManager") {
        qm::World::CreationBatch batch(*world);
        return world->createObject(name).addComponent<theManager>();
    }
};

TEST_F(ManagerTest, TheFirstManagerIsTheGlobalOneUntilItIsDestroyed) {
    theManager& first = addManager();
    EXPECT_EQ(We::theM.get(), &first);
    EXPECT_EQ(We::eui, world->system<qm::InputMap>());
    theManager& second = addManager("Second");
    EXPECT_EQ(We::theM.get(), &first);
    EXPECT_EQ(first.gameObject().sceneHandle(), qm::SceneManager::kDontDestroyOnLoadHandle);
    // Destroying a manager that does not hold the global slot must leave the slot alone; only the
    // holder's end clears it.
    world->destroy(second.gameObject());
    qm::test::stepFrames(*world, 1);
    EXPECT_EQ(We::theM.get(), &first);
    world->destroy(first.gameObject());
    qm::test::stepFrames(*world, 1);
    EXPECT_FALSE(We::theM);
    EXPECT_EQ(We::eui, nullptr);
}

TEST_F(ManagerTest, TheLastReachedLevelIsReadOnTheFirstFrame) {
    for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{7}}) {
        store.deleteAll();
        if (stored) store.setInt("nowlevel", *stored);
        theManager& m = addManager();
        qm::test::stepFrames(*world, 1);
        EXPECT_EQ(m.nowLevel, stored.value_or(-1));
        // The slot has to be free again before the next pass, because a second manager does not
        // replace a living first one.
        world->destroy(m.gameObject());
        qm::test::stepFrames(*world, 1);
    }
}

TEST_F(ManagerTest, AchievementsAreEarnedAtExactly1_10_20And31CompletedLevels) {
    // Pairs of count and expected index, with -1 for none. The neighbours matter: 10 gives 1 but
    // 11 gives -1, so a count past a threshold earns nothing.
    const std::pair<int, int> cases[] = {{0, -1}, {1, 0}, {2, -1}, {9, -1}, {10, 1}, {11, -1}, {20, 2}, {30, -1}, {31, 3}};
    for (auto [count, index] : cases) EXPECT_EQ(theManager::AchievementForCount(count), index) << count;
}

TEST_F(ManagerTest, CheckAchievementCountsTheCompletedLevelsAndLogsTheCount) {
    theManager& m = addManager();
    qm::LogCapture log;
    m.checkAchievement();  // a fresh install: nothing stored, no Play Games player
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "checkAchievement:0"));
    for (int count : {1, 10, 20, 31}) {
        // For a count of 10, flags 0 to 9 are true and the other 21 stay false.
        std::vector<bool> list(31, false);
        for (int i = 0; i < count; ++i) list[static_cast<std::size_t>(i)] = true;
        ASSERT_TRUE(BoolListSetting::Write(&store, "CompleteLevel", list));
        m.checkAchievement();
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "checkAchievement:" + std::to_string(count)));
    }
}

// Stands in for the Play Games component.
class RecordingUnlocker final : public qm::Component, public AchievementUnlocker {
    QM_COMPONENT(RecordingUnlocker)

public:
    bool signedIn = false;
    std::vector<int> unlocked;
    bool IsSignedIn() const override { return signedIn; }
    // Records even while signed out, so an empty list proves that the caller held the achievement
    // back.
    void setAchievement(int i) override { unlocked.push_back(i); }
};

TEST_F(ManagerTest, AnEarnedAchievementReachesTheUnlockerOfTheWorldOnlyWhileSignedIn) {
    theManager& m = addManager();
    m.toSetAchieve(2, 20);  // no unlocker in the world: nothing to reach
    RecordingUnlocker* unlocker = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        unlocker = &world->createObject("Play Games").addComponent<RecordingUnlocker>();
    }
    m.toSetAchieve(1, 10);
    EXPECT_TRUE(unlocker->unlocked.empty());
    unlocker->signedIn = true;
    m.toSetAchieve(3, 31);
    // Just the index 3 arrives, not the count 31, and the 1 refused while signed out is not
    // delivered later.
    EXPECT_EQ(unlocker->unlocked, std::vector<int>{3});
}

TEST_F(ManagerTest, DebugStartPlayStartsPlay) {
    theManager& m = addManager();
    {
        qm::World::CreationBatch batch(*world);
        world->createObject("Debug").addComponent<DebugStartPlay>();
    }
    EXPECT_FALSE(m.inGame);
    qm::test::stepFrames(*world, 1);
    EXPECT_TRUE(m.inGame);
}

TEST(BoolListSettingTest, TheListIsStoredAsTrueAndFalseJoinedByBars) {
    qm::test::TempDir dir;
    qm::SettingsStore store(dir.path() / "settings.json");
    EXPECT_EQ(BoolListSetting::Read(&store, "CompleteLevel", 31), std::vector<bool>(31, false));
    EXPECT_TRUE(BoolListSetting::Write(&store, "CompleteLevel", {false, true, false}));
    EXPECT_EQ(store.getString("CompleteLevel"), "False|True|False");
    // The stored length wins over the requested 31, which only sizes the all-false list returned
    // when the key is missing.
    EXPECT_EQ(BoolListSetting::Read(&store, "CompleteLevel", 31), std::vector<bool>({false, true, false}));
    // An empty list is refused and leaves no key behind.
    EXPECT_FALSE(BoolListSetting::Write(&store, "Other", {}));
    EXPECT_FALSE(store.hasKey("Other"));
    // Reading ignores letter case, though writing uses a capital first letter.
    store.setString("Mixed", "TRUE|false|True");
    EXPECT_EQ(BoolListSetting::Read(&store, "Mixed", 31), std::vector<bool>({true, false, true}));
    EXPECT_EQ(BoolListSetting::Read(nullptr, "CompleteLevel", 3), std::vector<bool>(3, false));
}

}  // namespace
