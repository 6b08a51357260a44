// The game scene run headless the way `quillmoth sim --scene 1 --level N` runs it: one
// trace line per physics step (50 a second, frames of 1/60 s), stored settings in a
// scratch folder. Input scripts are written inline; a test may add trace fields of its own
// to watch a mechanism.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

using Played = qm::test::GameSceneRun;

// Adds "<field>": [x, y] of the object at `path` to every trace line.
qm::RuntimeHooks watching(const std::string& field, const std::string& path) {
    qm::RuntimeHooks hooks = qm::test::gameHooks();
    hooks.traceSources.push_back([field, path](qm::World& world, Json& line) {
        if (const qm::GameObject* go = world.find(path)) {
            const qm::Vec3 p = go->transform().position();
            line[field] = qm::traceVec(p.x, p.y);
        }
    });
    return hooks;
}

Played play(const qm::test::TempDir& dir, int level, long long frames, const Json& events,
            const qm::RuntimeHooks& hooks = qm::test::gameHooks()) {
    return qm::test::playGameScene(dir, level, frames, events, hooks);
}

bool alive(const Json& l) { return l.contains("pos") && l["pos"][0].is_number(); }
float x(const Json& l) { return l["pos"][0].get<float>(); }
float y(const Json& l) { return l["pos"][1].get<float>(); }

int first(const std::vector<Json>& t, const std::function<bool(const Json&)>& pred, int from = 0) {
    for (int i = from; i < static_cast<int>(t.size()); ++i)
        if (pred(t[static_cast<std::size_t>(i)])) return i;
    return -1;
}

TEST(LevelFlowScenario, DyingInThePitRespawnsAtTheLevelStartWithTheFerryBackAtItsStart) {
    // Level 3's ferry runs over the pit x 820..844; 2 s in it is at the east end, and the
    // character is dropped over the pit behind it.
    qm::test::TempDir dir;
    const Played run = play(dir, 2, 700, Json::array({{{"frame", 120}, {"place", {825, 1}}}}), watching("ferry", "Level 3/Ferry"));
    const auto& t = run.trace;
    const int death = first(t, [](const Json& l) { return l["dead"].get<bool>(); });
    ASSERT_GT(death, 0);
    EXPECT_EQ(first(t, [](const Json& l) { return l["dead"].get<bool>(); }, death + 1), -1) << "one death";
    EXPECT_NE(run.log.find("info: death: trigger: Level 3/Ferry Pit\n"), std::string::npos) << run.log;
    EXPECT_TRUE(t[static_cast<std::size_t>(death)]["respawning"].get<bool>());
    EXPECT_FALSE(alive(t[static_cast<std::size_t>(death) + 1]));

    const int back = first(t, alive, death + 1);
    ASSERT_GT(back, death);
    // 2 s, 100 frames of curtain and 2 s more: 5.7 s, about 283 steps.
    EXPECT_NEAR(back - death, 283, 3);
    const Json& l = t[static_cast<std::size_t>(back)];
    EXPECT_NEAR(x(l), 803.0f, 1e-3f);
    EXPECT_NEAR(y(l), 1.0f, 1e-3f);
    EXPECT_EQ(l["level"], 2);
    // Back at its centre (one step on); left alone it would be near the west end by now.
    EXPECT_NEAR(l["ferry"][0].get<float>(), 832.0f, 0.2f);
    const int playing = first(t, [](const Json& s) { return !s["respawning"].get<bool>(); }, back);
    ASSERT_GT(playing, back);
    EXPECT_TRUE(t[static_cast<std::size_t>(playing)]["inGame"].get<bool>());
}

TEST(LevelFlowScenario, ReachingTheNextLevelsRespawnPointStoresProgressThatOutlivesTheRun) {
    qm::test::TempDir dir;
    const Played run = play(dir, 0, 120, Json::array({{{"frame", 2}, {"place", {395, 1}}},
                                                   {{"frame", 4}, {"axis", "MoveRL"}, {"value", 1}}}));
    const Json& start = run.trace.front();
    EXPECT_EQ(start["nowlevel"], 0);
    EXPECT_EQ(start["completed"], 0);
    const Json& last = run.trace.back();
    EXPECT_EQ(last["level"], 1);
    EXPECT_EQ(last["nowlevel"], 1);
    EXPECT_EQ(last["completed"], 1);
    EXPECT_NE(run.log.find("info: SetIndex: 1\n"), std::string::npos);
    EXPECT_NE(run.log.find("info: checkAchievement:1\n"), std::string::npos);

    std::ifstream in(dir.path() / "settings" / "settings.json");
    const Json stored = Json::parse(in);
    std::string expected = "True";
    for (int i = 1; i < 31; ++i) expected += "|False";
    EXPECT_EQ(stored.dump().find("\"" + expected + "\"") != std::string::npos, true) << stored.dump();

    // A new run with the same settings keeps the completed level; going back to level 0
    // completes nothing more.
    const Played again = play(dir, 0, 5, Json::array());
    EXPECT_EQ(again.trace.front()["completed"], 1);
    EXPECT_EQ(again.trace.back()["nowlevel"], 0);
    EXPECT_EQ(again.trace.back()["completed"], 1);
}

TEST(LevelFlowScenario, TheFerryCarriesTheCharacterFromEdgeToEdgeWithoutLosingIt) {
    qm::test::TempDir dir;
    const Played run = play(dir, 2, 480, Json::array({{{"frame", 2}, {"place", {832, 1}}}}), watching("ferry", "Level 3/Ferry"));
    float west = 1e9f, east = -1e9f;
    const Json& on = run.trace[5];
    const float offset = x(on) - on["ferry"][0].get<float>();  // where it was put down on the ferry
    for (std::size_t i = 5; i < run.trace.size(); ++i) {
        const Json& l = run.trace[i];
        ASSERT_TRUE(alive(l)) << l.dump();
        EXPECT_TRUE(l["grounded"].get<bool>()) << l["step"];
        EXPECT_NEAR(y(l), 1.0f, 1e-3f);
        EXPECT_NEAR(x(l) - l["ferry"][0].get<float>(), offset, 0.01f) << l["step"];
        west = std::min(west, x(l));
        east = std::max(east, x(l));
    }
    EXPECT_LT(west, 823.0f);
    EXPECT_GT(east, 840.0f);
}

TEST(LevelFlowScenario, ThePendulumKeepsItsRiderThroughWholeSwings) {
    qm::test::TempDir dir;
    const Played run = play(dir, 4, 600, Json::array({{{"frame", 2}, {"place", {1639, 2.31}}}}),
                         watching("seat", "Level 5/Pendulum 1/Seat"));
    float lowest = 1e9f;
    for (std::size_t i = 5; i < run.trace.size(); ++i) {
        const Json& l = run.trace[i];
        ASSERT_TRUE(alive(l)) << l.dump();
        ASSERT_FALSE(l["respawning"].get<bool>()) << l["step"];
        const float dx = x(l) - l["seat"][0].get<float>(), dy = y(l) - l["seat"][1].get<float>();
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 2.5f) << l["step"];
        lowest = std::min(lowest, y(l));
    }
    EXPECT_GT(lowest, 1.5f) << "never below the seat's lowest point";
}

TEST(LevelFlowScenario, TheCrusherKillsACharacterWaitingUnderIt) {
    qm::test::TempDir dir;
    // Level 16's first crusher, over the mine's gallery floor (y 18).
    const Played run = play(dir, 15, 240, Json::array({{{"frame", 2}, {"place", {6236, 19}}}}));
    const int death = first(run.trace, [](const Json& l) { return l["dead"].get<bool>(); });
    ASSERT_GT(death, 0);
    EXPECT_LT(death, 100) << "the first slam comes 1.2 s in";
    EXPECT_TRUE(run.log.find("info: death: squish: Player\n") != std::string::npos ||
                run.log.find("info: death: flattened: Player\n") != std::string::npos)
        << run.log;
}

}  // namespace
