// The abilities on the sandbox course, run headless the way `quillmoth sim` runs them: each
// input script of this folder starts by placing the character at its part of the course,
// and the checks read the trace (one line per physics step, one step per frame here).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "support/game_runs.h"
#include "support/trace_fields.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

const std::filesystem::path kScripts =
    std::filesystem::path(QM_CONTENT_DIR).parent_path() / "tests/game/scenarios/abilities";

std::vector<Json> run(const std::string& script, long long frames) {
    qm::SimOptions options;
    options.scene = "scenes/sandbox.json";
    options.frames = frames;
    options.frameDt = 0.02;
    options.inputScript = (kScripts / script).string();
    options.strict = true;
    std::vector<Json> lines = qm::test::runTrace(options);
    EXPECT_EQ(static_cast<long long>(lines.size()), frames);
    return lines;
}

using namespace qm::test::trace;
bool near(float a, float b, float tol = 1e-3f) { return std::fabs(a - b) <= tol; }

// Index of the first line at or after `from` that satisfies `pred`, or -1.
int first(const std::vector<Json>& t, const std::function<bool(const Json&)>& pred, int from = 0) {
    for (int i = from; i < static_cast<int>(t.size()); ++i)
        if (pred(t[static_cast<std::size_t>(i)])) return i;
    return -1;
}
// Number of lines in [from, to) that satisfy `pred`.
int count(const std::vector<Json>& t, const std::function<bool(const Json&)>& pred, int from = 0, int to = -1) {
    if (to < 0) to = static_cast<int>(t.size());
    int n = 0;
    for (int i = from; i < to; ++i) n += pred(t[static_cast<std::size_t>(i)]) ? 1 : 0;
    return n;
}

// The tunnel's ceiling spans x 60..72 with its bottom at y = 1.4.
bool underTunnel(const Json& l) { return x(l) > 59.75f && x(l) < 72.25f; }

TEST(AbilityScenario, CrouchWalksUnderTheLowTunnelAndStandsUpOnlyBeyondIt) {
    const auto t = run("crouch_tunnel.json", 260);
    const int in = first(t, underTunnel);
    ASSERT_GT(in, 0);
    for (int i = in; i < static_cast<int>(t.size()) && underTunnel(t[i]); ++i) {
        EXPECT_EQ(module(t[i]), "Crouch") << t[i].dump();
        EXPECT_FLOAT_EQ(t[i]["len"].get<float>(), 0.5f);
        EXPECT_EQ(sprite(t[i]), "Crouch");  // walking, released or not
        EXPECT_LE(std::fabs(vx(t[i])), 4.0f + 60.0f * 0.02f + 1e-3f);
    }
    const Json& last = t.back();
    EXPECT_GT(x(last), 72.25f);
    EXPECT_EQ(module(last), "");  // stood up once out, the button long released
    EXPECT_FLOAT_EQ(last["len"].get<float>(), 1.5f);
}

TEST(AbilityScenario, ASlideIntoTheTunnelHandsOverToCrouchWithoutStandingUp) {
    const auto t = run("slide_to_crouch.json", 200);
    const int slide = first(t, [](const Json& l) { return module(l) == "Slide"; });
    ASSERT_GT(slide, 0);
    EXPECT_GE(std::fabs(vx(t[slide - 1])), 8.0f);  // fast enough to start
    const int crouch = first(t, [](const Json& l) { return module(l) == "Crouch"; }, slide);
    ASSERT_GT(crouch, slide);
    EXPECT_TRUE(underTunnel(t[crouch]));
    EXPECT_LT(std::fabs(vx(t[crouch - 1])), 3.0f + 0.2f);  // the slide had run out of speed
    for (int i = slide; i < static_cast<int>(t.size()); ++i) EXPECT_FLOAT_EQ(t[i]["len"].get<float>(), 0.5f);
    EXPECT_EQ(sprite(t.back()), "CrouchIdle");
}

// A dash replaces the velocity with 22 along the aim: (-22, 0) aimed left, (-21.07, 6.32)
// aimed a little up.
bool dashedUpLeft(const Json& l) { return near(vx(l), -21.072f, 2e-3f) && near(vy(l), 6.322f, 2e-3f); }

TEST(AbilityScenario, OneDashPerAirborneStretch) {
    const auto t = run("dash_airborne.json", 140);
    const int dash = first(t, [](const Json& l) { return near(vx(l), -22.0f) && near(vy(l), 0.0f); });
    ASSERT_GT(dash, 0);
    EXPECT_FALSE(grounded(t[dash]));
    const int landed = first(t, grounded, dash);
    ASSERT_GT(landed, dash + 15);  // in the air past the 0.3 s cooldown, with a second press in it
    EXPECT_EQ(count(t, dashedUpLeft, 0, landed), 0);
    const int again = first(t, dashedUpLeft, landed);
    EXPECT_GT(again, landed);  // allowed again after landing
}

TEST(AbilityScenario, TheAirJumpIsNotSpentByAJumpInTheGraceTime) {
    const auto t = run("double_jump_grace.json", 100);
    const int off = first(t, [](const Json& l) { return !grounded(l); });
    ASSERT_GT(off, 0);
    std::vector<int> jumps;  // a jump's own step ends at exactly the jump speed
    for (int i = off; i < static_cast<int>(t.size()); ++i)
        if (near(vy(t[i]), 16.0f, 1e-4f)) jumps.push_back(i);
    ASSERT_EQ(jumps.size(), 2u) << "the third press finds no jump left";
    EXPECT_LE(jumps[0] - off, 5);  // within 0.1 s of leaving the roof: the default jump
    EXPECT_GT(jumps[1] - off, 5);
    for (int i = off; i <= jumps[1]; ++i) EXPECT_FALSE(grounded(t[i]));
}

// The ladder runs from standing on the floor (y = 1) to standing on the one-way platform
// (y = 7) and may be left over its top.
TEST(AbilityScenario, TheLadderIsGrabbedFromBesideItClimbedThroughThePlatformAndLeftOverItsTop) {
    const auto t = run("ladder_top_exit.json", 140);
    const int grab = first(t, [](const Json& l) { return module(l) == "LadderClimb"; });
    ASSERT_GT(grab, 0);
    EXPECT_TRUE(grounded(t[grab - 1]));  // standing on the floor, 0.2 off the ladder's line
    EXPECT_NEAR(x(t[grab - 1]), 79.8f, 1e-4f);
    EXPECT_NEAR(y(t[grab]), 1.1f, 1e-4f);  // snapped onto it and a first step up
    const int off = first(t, [](const Json& l) { return module(l) != "LadderClimb"; }, grab);
    ASSERT_GT(off, grab);
    for (int i = grab; i < off; ++i) {
        EXPECT_NEAR(x(t[i]), 80.0f, 1e-4f);
        EXPECT_NEAR(vy(t[i]), 5.0f, 1e-4f);
        EXPECT_EQ(sprite(t[i]), "Climb");
    }
    EXPECT_GT(y(t[off - 1]), 7.2f);  // climbed on past the top end while the ladder was in reach
    EXPECT_FALSE(grounded(t[off]));
    const Json& last = t.back();
    EXPECT_EQ(module(last), "");
    EXPECT_TRUE(grounded(last));
    EXPECT_NEAR(y(last), 7.0f, 1e-3f);  // standing on the one-way platform, closed again under it
    EXPECT_NEAR(x(last), 80.0f, 1e-4f);
}

TEST(AbilityScenario, DownOnTheOneWayPlatformDropsThroughItOntoTheLadder) {
    const auto t = run("drop_onto_ladder.json", 90);
    const int grab = first(t, [](const Json& l) { return module(l) == "LadderClimb"; });
    ASSERT_GT(grab, 0);
    // Grabbed standing on the platform 0.2 off the ladder's line: snapped onto it along the
    // platform, and a first step down.
    EXPECT_TRUE(grounded(t[grab - 1]));
    EXPECT_NEAR(x(t[grab - 1]), 80.2f, 1e-4f);
    EXPECT_NEAR(y(t[grab - 1]), 7.0f, 1e-4f);
    EXPECT_NEAR(x(t[grab]), 80.0f, 1e-4f);
    EXPECT_NEAR(y(t[grab]), 6.9f, 1e-4f);
    // Climbing down through the platform (its top is y = 6) at the ladder's speed, to the floor.
    const int floor = first(t, grounded, grab);
    ASSERT_GT(floor, grab);
    EXPECT_NEAR(y(t[floor]), 1.0f, 1e-3f);
    for (int i = grab; i < floor; ++i) {
        EXPECT_EQ(module(t[i]), "LadderClimb");
        EXPECT_NEAR(vy(t[i]), -5.0f, 1e-4f);
    }
    EXPECT_EQ(module(t[floor]), "");  // on the floor, down no longer holds the ladder
    EXPECT_EQ(module(t.back()), "Crouch");  // ...and, still held, crouches
}

TEST(AbilityScenario, AWallSlideLetsGoNearTheFloor) {
    const auto t = run("wall_slide_release.json", 140);
    const int run = first(t, [](const Json& l) { return module(l) == "WallRun"; });
    const int slide = first(t, [](const Json& l) { return module(l) == "WallSlide"; });
    ASSERT_GT(run, 0);
    ASSERT_GT(slide, run);  // the run up the wall, then the slide down it
    const int released = first(t, [](const Json& l) { return module(l) != "WallSlide"; }, slide);
    ASSERT_GT(released, slide);
    EXPECT_FALSE(grounded(t[released]));
    EXPECT_GT(y(t[released - 1]), 1.5f);  // the lower sphere was still more than 0.75 up
    EXPECT_LT(y(t[released]), 1.5f + 0.15f);
    for (int i = slide; i < released; ++i) EXPECT_GT(vy(t[i]), -8.0f);  // a slow slide
}

TEST(AbilityScenario, AWallJumpLeavesUpAndAwayAndReachesTheOtherWall) {
    const auto t = run("wall_jump.json", 140);
    const float s = 16.0f * std::sqrt(0.5f);
    const int jump = first(t, [s](const Json& l) { return near(vx(l), -s) && near(vy(l), s); });
    ASSERT_GT(jump, 0);
    EXPECT_EQ(module(t[jump - 1]), "WallSlide");
    EXPECT_EQ(sprite(t[jump]), "JumpSide");
    const int other = first(t, [](const Json& l) { return module(l) == "WallSlide" && x(l) < 136.0f; }, jump);
    ASSERT_GT(other, jump);
    EXPECT_NEAR(x(t[other]), 135.25f, 1e-3f);  // against the shaft's west wall
}

TEST(AbilityScenario, ALedgeHangHoldsStillReachesSidewaysAndLetsGoOnDown) {
    const auto t = run("ledge_hang.json", 140);
    const int hang = first(t, [](const Json& l) { return module(l) == "LedgeHang"; });
    ASSERT_GT(hang, 0);
    const Json& held = t[hang + 5];
    EXPECT_EQ(module(held), "LedgeHang");
    EXPECT_NEAR(y(held), 3.0f, 1e-3f);  // the head one radius under the ledge's top (y = 4)
    EXPECT_NEAR(x(held), 113.75f, 1e-3f);
    EXPECT_EQ(held["vel"], Json::array({0.0, 0.0}));
    EXPECT_GT(count(t, [](const Json& l) { return sprite(l) == "LedgeHangSideReach"; }), 5);
    const int let = first(t, [](const Json& l) { return module(l) != "LedgeHang"; }, hang);
    ASSERT_GT(let, hang);
    EXPECT_EQ(t[let]["direction"], "Down");
    EXPECT_LT(y(t.back()), 2.9f);
}

// The ledge wall spans x 114..116 with its top at y = 4; a character standing on it is centred
// at y = 5, and wholly on it when its centre is more than one radius (0.25) past x = 114.
bool standsOnTheLedgeWall(const Json& l) { return grounded(l) && near(y(l), 5.0f) && x(l) > 114.25f; }

TEST(AbilityScenario, AnEdgeClimbPullsTheCharacterOverTheLedge) {
    const auto t = run("edge_climb.json", 80);
    const int climb = first(t, [](const Json& l) { return module(l) == "EdgeClimb"; });
    ASSERT_GT(climb, 0);
    EXPECT_FALSE(grounded(t[climb - 1]));  // caught on the way up, without hanging first
    EXPECT_EQ(sprite(t[climb]), "WallRun");
    const int done = first(t, [](const Json& l) { return module(l) != "EdgeClimb"; }, climb);
    ASSERT_GT(done, climb);
    EXPECT_EQ(sprite(t[done - 1]), "Run");
    EXPECT_LE(done - climb, 21);  // 0.25 s up and 0.15 s across
    EXPECT_TRUE(standsOnTheLedgeWall(t.back())) << t.back().dump();
}

// Hanging pressed against the wall, the climb's first move is away from the wall it touches.
TEST(AbilityScenario, FromALedgeHangUpClimbsOverTheLedge) {
    const auto t = run("hang_then_climb.json", 120);
    const int climb = first(t, [](const Json& l) { return module(l) == "EdgeClimb"; });
    ASSERT_GT(climb, 0);
    const Json& hanging = t[climb - 1];
    EXPECT_EQ(module(hanging), "LedgeHang");
    EXPECT_NEAR(x(hanging), 113.75f, 1e-4f);  // against the wall's face at x = 114
    EXPECT_NEAR(y(hanging), 3.0f, 1e-4f);
    EXPECT_EQ(t[climb]["direction"], "Up");
    EXPECT_NEAR(x(t[climb]), 113.72f, 1e-4f);  // the grab pose, 0.03 off the wall
    EXPECT_EQ(sprite(t[climb]), "WallRun");
    const int done = first(t, [](const Json& l) { return module(l) != "EdgeClimb"; }, climb);
    ASSERT_GT(done, climb);
    const int across = first(t, [](const Json& l) { return sprite(l) == "Run"; }, climb);
    EXPECT_NEAR(across - climb, 13, 1);  // 0.25 s up along the wall...
    EXPECT_NEAR(done - across, 8, 1);    // ...and 0.15 s across onto the ledge
    EXPECT_NEAR(y(t[across]), 4.0f + 0.25f + 0.75f + 0.05f, 1e-3f);  // the lower sphere 0.05 over it
    for (int i = climb; i < done; ++i) EXPECT_EQ(sprite(t[i]), i < across ? "WallRun" : "Run") << i;
    EXPECT_NEAR(x(t[done]), 113.72f + 0.75f, 1e-3f);
    EXPECT_TRUE(standsOnTheLedgeWall(t.back())) << t.back().dump();
    EXPECT_EQ(module(t.back()), "");
}

TEST(AbilityScenario, TheJetpackBurnsItsTankAndRefuelsOnTheGround) {
    const auto t = run("jetpack_fuel.json", 340);
    auto flying = [](const Json& l) { return module(l) == "Jetpack"; };
    const int first1 = first(t, flying);
    ASSERT_GT(first1, 0);
    // Taken over by the selection after the movement that ended the jump's rise.
    EXPECT_GT(vy(t[first1 - 1]), 0.0f);
    EXPECT_LE(vy(t[first1]), 0.0f);
    const int end1 = first(t, [&](const Json& l) { return !flying(l); }, first1);
    EXPECT_NEAR(end1 - first1, 50, 1);  // a full tank: one second of thrust
    EXPECT_FALSE(grounded(t[end1]));    // the tank ran dry in the air, the button still held
    const int landed = first(t, grounded, end1);
    const int second = first(t, flying, landed);
    ASSERT_GT(second, landed);
    const int end2 = first(t, [&](const Json& l) { return !flying(l); }, second);
    int onGround = count(t, grounded, landed, second);
    EXPECT_NEAR(end2 - second, onGround, 2);  // refuelled at the rate it burns, while grounded
    for (int i = first1; i < end1; ++i) EXPECT_LE(vy(t[i]), 7.0f);
}

TEST(AbilityScenario, LeavingThePoolUpwardsIsRaisedToTheMinimumExitSpeed) {
    const auto t = run("swim_exit.json", 80);
    EXPECT_EQ(module(t.front()), "Swim");
    EXPECT_EQ(sprite(t.front()), "SwimIdle");
    const int out = first(t, [](const Json& l) { return module(l) != "Swim"; });
    ASSERT_GT(out, 0);
    EXPECT_EQ(sprite(t[out - 1]), "Swim");
    EXPECT_LT(vy(t[out - 1]), 14.0f);
    EXPECT_FLOAT_EQ(vy(t[out]), 14.0f);
    EXPECT_NEAR(vx(t[out]), 0.0f, 1e-5f);
    EXPECT_GT(count(t, [](const Json& l) { return y(l) > 2.0f; }), 0);  // well clear of the water
}

}  // namespace
