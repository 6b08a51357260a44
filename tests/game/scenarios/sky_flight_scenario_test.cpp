// The sky flights in the game scene, run headless as `quillmoth sim --scene 1 --level -1`
// runs them: one trace line per physics step, stored settings in a scratch folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/headless_runner.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

using SkyRun = qm::test::GameSceneRun;

SkyRun playSky(const qm::test::TempDir& dir, int level, long long frames, const Json& events) {
    return qm::test::playGameScene(dir, level, frames, events);
}

float posX(const Json& l) { return l["pos"][0].get<float>(); }
float posY(const Json& l) { return l["pos"][1].get<float>(); }

// The first step at or after `from` whose line satisfies `pred`, or -1.
template <class Pred>
int firstStep(const std::vector<Json>& t, Pred pred, int from = 0) {
    for (int i = from; i < static_cast<int>(t.size()); ++i)
        if (pred(t[static_cast<std::size_t>(i)])) return i;
    return -1;
}

TEST(SkyFlightScenario, ANewGameFallsThroughTheLoopingSkyLandsInLevelOneAndThenObeysThePlayer) {
    qm::test::TempDir dir;
    // The player pushes right from the first frame: nothing comes of it until the landing.
    const SkyRun run = playSky(dir, -1, 900, Json::array({{{"frame", 0}, {"axis", "MoveRL"}, {"value", 1}}}));
    const auto& t = run.trace;
    ASSERT_GT(t.size(), 700u);
    EXPECT_EQ(t.front()["sky"], "opening");
    EXPECT_EQ(t.front()["level"], -1);
    EXPECT_GT(posY(t.front()), 90.0f);

    const int landed = firstStep(t, [](const Json& l) { return l["sky"] == ""; });
    ASSERT_GT(landed, 0);
    int loops = 0;
    bool slid = false;
    for (int i = 0; i < landed; ++i) {
        const Json& l = t[static_cast<std::size_t>(i)];
        if (i > 0 && posY(l) > posY(t[static_cast<std::size_t>(i) - 1]) + 30.0f) ++loops;
        slid = slid || l["module"] == "WallSlide";
        // Steered by the flight alone: still, then left, then right onto the level once
        // off the wall.
        const float moveX = l["move"][0].get<float>();
        EXPECT_TRUE(moveX == 0.0f || moveX == -1.0f || (moveX == 1.0f && slid && l["module"] == "")) << l["step"];
        EXPECT_FALSE(l["dead"].get<bool>()) << l["step"];
        EXPECT_GT(posX(l), -0.01f) << l["step"];
        EXPECT_LE(posX(l), 14.0f) << l["step"];
    }
    EXPECT_GE(loops, 1);
    EXPECT_TRUE(slid);
    const Json& down = t[static_cast<std::size_t>(landed)];
    EXPECT_EQ(down["level"], 0);
    EXPECT_TRUE(down["grounded"].get<bool>());
    EXPECT_NEAR(posY(down), 1.0f, 1e-3f);
    EXPECT_NE(run.log.find("info: SetIndex: 0\n"), std::string::npos);

    // Control: the held stick carries the character on into the level (towards the spikes).
    const Json& later = t[static_cast<std::size_t>(landed) + 5];
    EXPECT_EQ(later["move"][0].get<float>(), 1.0f);
    EXPECT_GT(posX(later), posX(down) + 1.5f);
    EXPECT_EQ(later["sky"], "");
}

TEST(SkyFlightScenario, TheLastLevelsEndSendsTheCharacterThroughTheSkyToLevelOneAndCompletesTheLastLevel) {
    qm::test::TempDir dir;
    // Along the last level's top ledge to the finish, then hands off.
    const SkyRun run = playSky(dir, 4, 1000,
                               Json::array({{{"frame", 5}, {"place", {1701, 17}}},
                                            {{"frame", 8}, {"axis", "MoveRL"}, {"value", 1}},
                                            {{"frame", 30}, {"axis", "MoveRL"}, {"value", 0}}}));
    const auto& t = run.trace;
    const int ending = firstStep(t, [](const Json& l) { return l["sky"] == "ending"; });
    ASSERT_GT(ending, 0);
    EXPECT_EQ(t[static_cast<std::size_t>(ending)]["level"], 4);
    EXPECT_GT(posX(t[static_cast<std::size_t>(ending)]), 1704.0f);
    // 2 s later: at the sky's top, no level current.
    const int teleported = firstStep(t, [](const Json& l) { return l["level"] == -1; }, ending);
    EXPECT_NEAR(teleported - ending, 100, 2);
    EXPECT_NEAR(posY(t[static_cast<std::size_t>(teleported)]), 130.0f, 0.1f);
    EXPECT_LT(posX(t[static_cast<std::size_t>(teleported)]), 14.0f);

    const int home = firstStep(t, [](const Json& l) { return l["level"] == 0; }, teleported);
    ASSERT_GT(home, teleported);
    EXPECT_EQ(t[static_cast<std::size_t>(home)]["completed"], 1);
    const int over = firstStep(t, [](const Json& l) { return l["sky"] == ""; }, ending);
    ASSERT_GT(over, home);
    EXPECT_TRUE(t[static_cast<std::size_t>(over)]["grounded"].get<bool>());

    std::ifstream in(dir.path() / "settings" / "settings.json");
    const Json stored = Json::parse(in);
    std::string last = "False|False|False|False|True";
    for (int i = 5; i < 31; ++i) last += "|False";
    EXPECT_EQ(stored["strings"]["CompleteLevel"], last);
    EXPECT_EQ(stored["ints"]["nowlevel"], 0);
}

}  // namespace
