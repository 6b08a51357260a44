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

// The game scene's file as written: where its ending stands and how many levels it lists.
struct EndingPlace {
    float x = 0.0f;
    float y = 0.0f;
    int endings = 0;
    int levels = 0;
};

EndingPlace findEnding() {
    std::ifstream in(std::string(QM_CONTENT_DIR) + "/scenes/game.json");
    const Json scene = Json::parse(in, nullptr, true, true);
    EndingPlace place;
    for (const Json& object : scene["objects"]) {
        if (!object.contains("components")) continue;
        for (const Json& c : object["components"]) {
            if (c.value("type", "") == "finalToStart") {
                ++place.endings;
                place.x = object["position"][0].get<float>();
                place.y = object["position"][1].get<float>();
            }
            if (c.value("type", "") == "InSceneLevelSwitcher") place.levels = static_cast<int>(c["m_Levels"].size());
        }
    }
    return place;
}

TEST(SkyFlightScenario, TheEndingStandsAtTheLastLevelsExit) {
    const EndingPlace ending = findEnding();
    ASSERT_EQ(ending.endings, 1) << "the game scene needs exactly one finalToStart (content/README.md, The ending)";
    ASSERT_GT(ending.levels, 0);
    // Levels are 400 apart from x 0: the last one's exit is at 400 x the number of levels.
    EXPECT_NEAR(ending.x, 400.0f * static_cast<float>(ending.levels), 2.0f)
        << "move the Ending to the last level's exit (content/README.md, The ending)";
}

TEST(SkyFlightScenario, TheLastLevelsEndSendsTheCharacterThroughTheSkyToLevelOneAndCompletesTheLastLevel) {
    const EndingPlace ending = findEnding();
    ASSERT_GT(ending.levels, 0);
    const int last = ending.levels - 1;
    qm::test::TempDir dir;
    // Into the ending trigger, wherever the last level's exit is, then hands off.
    const SkyRun run = playSky(dir, last, 1000, Json::array({{{"frame", 5}, {"place", {ending.x, ending.y}}}}));
    const auto& t = run.trace;
    const int start = firstStep(t, [](const Json& l) { return l["sky"] == "ending"; });
    ASSERT_GT(start, 0);
    EXPECT_EQ(t[static_cast<std::size_t>(start)]["level"], last);
    // 2 s later: at the sky's top, no level current.
    const int teleported = firstStep(t, [](const Json& l) { return l["level"] == -1; }, start);
    EXPECT_NEAR(teleported - start, 100, 2);
    // Put at the top (130) and falling on from there, at the speed it had.
    EXPECT_LE(posY(t[static_cast<std::size_t>(teleported)]), 130.0f);
    EXPECT_GT(posY(t[static_cast<std::size_t>(teleported)]), 127.0f);
    EXPECT_LT(posX(t[static_cast<std::size_t>(teleported)]), 14.0f);

    const int home = firstStep(t, [](const Json& l) { return l["level"] == 0; }, teleported);
    ASSERT_GT(home, teleported);
    EXPECT_EQ(t[static_cast<std::size_t>(home)]["completed"], 1);
    const int over = firstStep(t, [](const Json& l) { return l["sky"] == ""; }, start);
    ASSERT_GT(over, home);
    EXPECT_TRUE(t[static_cast<std::size_t>(over)]["grounded"].get<bool>());

    std::ifstream in(dir.path() / "settings" / "settings.json");
    const Json stored = Json::parse(in);
    std::string list;
    for (int i = 0; i < 31; ++i) list += std::string(i ? "|" : "") + (i == last ? "True" : "False");
    EXPECT_EQ(stored["strings"]["CompleteLevel"], list);
    EXPECT_EQ(stored["ints"]["nowlevel"], 0);
}

}  // namespace
