// Headless runs of small scene files driven by DebugVelocityDriver, read back from the trace.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"
#include "support/tolerances.h"

namespace {

const std::filesystem::path kScenarios =
    std::filesystem::path(QM_CONTENT_DIR).parent_path() / "tests/game/collision/scenarios";

// One trace line per physics step.
std::vector<nlohmann::json> run(const std::string& scene, long long frames, const std::string& input = "") {
    qm::SimOptions options;
    options.scene = (kScenarios / scene).string();
    options.frames = frames;
    options.frameDt = 0.02;  // one physics step per frame
    options.strict = true;
    if (!input.empty()) options.inputScript = (kScenarios / input).string();
    return qm::test::runTrace(options);
}

float num(const nlohmann::json& v) { return v.get<float>(); }
float x(const nlohmann::json& line) { return num(line["pos"][0]); }
float y(const nlohmann::json& line) { return num(line["pos"][1]); }

using qm::test::kTol;

::testing::AssertionResult near(const nlohmann::json& actual, std::vector<float> expected) {
    if (!actual.is_array() || actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.dump() << " has the wrong shape";
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::fabs(num(actual[i]) - expected[i]) > kTol) return ::testing::AssertionFailure() << actual.dump();
    return ::testing::AssertionSuccess();
}

TEST(CollisionScenarioTest, FallsOntoTheFloorAndStops) {
    const auto trace = run("fall_onto_floor.json", 30);
    ASSERT_EQ(trace.size(), 30u);
    int landed = -1;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        const auto& line = trace[i];
        // Grounded within 0.05 of the floor.
        EXPECT_EQ(line["grounded"].get<bool>(), y(line) < 1.05f) << "step " << line["step"];
        if (landed < 0 && y(line) < 1.0f + kTol) landed = static_cast<int>(i);
    }
    // 2.03 units at 0.2 per step: on the floor in the eleventh step, and still there after.
    ASSERT_EQ(landed, 10);
    for (std::size_t i = landed; i < trace.size(); ++i) {
        EXPECT_NEAR(y(trace[i]), 1.0f, kTol);
        EXPECT_TRUE(near(trace[i]["vel"], {0, 0}));
        EXPECT_EQ(trace[i]["groundNormal"], nlohmann::json::array({0, 1}));
        EXPECT_EQ(trace[i]["collisions"].get<int>(), 1);
    }
    EXPECT_EQ(trace[landed]["prevVel"], nlohmann::json::array({0, -10}));
}

TEST(CollisionScenarioTest, SlidesDownAlongAWall) {
    const auto trace = run("slide_along_wall.json", 30);
    ASSERT_EQ(trace.size(), 30u);
    // 0.1 per step to the right from 0.02 until the side touches the face at x = 1
    // (x = 0.75); the side probes reach 0.05 beyond the side.
    for (const auto& line : trace) {
        const bool atWall = x(line) > 0.75f - kTol;
        EXPECT_LE(x(line), 0.75f + kTol);
        EXPECT_EQ(line["hasHitSide"].get<bool>(), x(line) > 0.7f - kTol) << "step " << line["step"];
        if (!atWall) continue;
        EXPECT_EQ(line["sideNormal"], nlohmann::json::array({-1, 0}));
        EXPECT_EQ(line["wallCastCount"].get<int>(), 3);
        EXPECT_FALSE(line["grounded"].get<bool>());
    }
    // Sliding: the horizontal speed is gone, the vertical one stays.
    const auto& last = trace.back();
    EXPECT_NEAR(x(last), 0.75f, kTol);
    EXPECT_TRUE(near(last["vel"], {0, -2}));
    EXPECT_NEAR(y(last), 5.0f - 30 * 0.04f, kTol);
}

TEST(CollisionScenarioTest, GroundWallAndLedgeContextsFollowTheCharacter) {
    const auto trace = run("walk_climb_ledge.json", 170, "walk_climb_ledge_input.json");
    ASSERT_EQ(trace.size(), 170u);
    int walled = 0, ledged = 0;
    for (const auto& line : trace) {
        const int step = line["step"].get<int>();
        const float headTop = y(line) + 1.0f;
        if (step <= 40) {
            // Standing and walking on the floor, against the block's face at the end.
            EXPECT_TRUE(line["grounded"].get<bool>()) << "step " << step;
            EXPECT_NEAR(y(line), 1.0f, kTol);
            // The side probes reach 0.05 beyond the side: the face is in reach from x = 1.7.
            const bool inReach = x(line) > 1.7f;
            EXPECT_EQ(line["wallCastCount"].get<int>(), inReach ? 3 : 0) << "step " << step;
            walled += x(line) > 1.75f - kTol;
        } else if (step <= 110 && x(line) < 1.75f + kTol) {
            // Pushed up along the face: a ledge while the block's top (2.5) lies between
            // 0.05 above and 0.4 below the top of the head.
            // The ground probe reaches 0.05 below the capsule.
            EXPECT_EQ(line["grounded"].get<bool>(), y(line) < 1.05f) << "step " << step;
            const float above = 2.5f - headTop;
            if (std::fabs(above - 0.05f) < 0.005f || std::fabs(above + 0.4f) < 0.005f) continue;
            const bool expected = above <= 0.05f && above >= -0.4f;
            EXPECT_EQ(line["edge"].get<bool>(), expected) << "step " << step << " head " << headTop;
            if (!line["edge"].get<bool>()) continue;
            ++ledged;
            EXPECT_TRUE(near(line["edgePoint"], {2.07f, 2.5f, 0.0f}));
            EXPECT_EQ(line["wallNormal"], nlohmann::json::array({-1, 0, 0}));
            EXPECT_TRUE(near(line["edgeUp"], {0.0f, 1.0f, 0.0f}));
            EXPECT_TRUE(near(line["proposedHead"], {1.75f, 2.25f, 0.0f}));
        }
    }
    EXPECT_GT(walled, 0);
    EXPECT_GT(ledged, 5);
    // Over the top and down onto it.
    const auto& last = trace.back();
    EXPECT_TRUE(last["grounded"].get<bool>());
    EXPECT_NEAR(y(last), 3.5f, kTol);
    EXPECT_GT(x(last), 2.0f);
}

}  // namespace
