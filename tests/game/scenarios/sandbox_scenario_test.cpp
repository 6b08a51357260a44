// The character on the sandbox course, driven headless by input scripts and checked
// through the trace, the way `quillmoth sim --trace` runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/game_registration.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"
#include "support/trace_fields.h"

namespace {

using Json = nlohmann::json;


// Input events by frame; builds the script file's JSON.
struct Script {
    Json events = Json::array();
    Script& axis(int frame, const char* name, float value) {
        events.push_back({{"frame", frame}, {"axis", name}, {"value", value}});
        return *this;
    }
    Script& button(int frame, const char* name, bool down) {
        events.push_back({{"frame", frame}, {"button", name}, {"down", down}});
        return *this;
    }
};

// The sandbox as it is, or with the character's default movement only: the controller's
// ability manager unset, so the jumps below are the controller's own.
enum class Abilities { AsInTheSandbox, None };

std::string sceneFor(Abilities abilities, const qm::test::TempDir& dir) {
    if (abilities == Abilities::AsInTheSandbox) return "scenes/sandbox.json";
    std::ifstream in(qm::defaultContentDir() / "scenes/sandbox.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json scene = Json::parse(text, nullptr, true, true);
    for (Json& object : scene["objects"])
        if (object.value("prefab", "") == "prefabs/player.json") {
            if (!object.contains("components")) object["components"] = Json::array();
            object["components"].push_back({{"type", "GroundedCharacterController"}, {"m_AbilityManager", nullptr}});
        }
    return dir.write("sandbox_default_movement.json", scene.dump()).string();
}

// Runs the sandbox and returns one trace line per physics step.
std::vector<Json> runSandbox(const Script& script, int frames, Abilities abilities = Abilities::None) {
    qm::test::TempDir dir;
    qm::SimOptions options;
    options.scene = sceneFor(abilities, dir);
    options.frames = frames;
    options.inputScript = dir.write("input.json", Json{{"events", script.events}}.dump()).string();
    return qm::test::runTrace(options);
}

using namespace qm::test::trace;

// The physics step that latches a press made at the start of `frame` (60 frames and 50
// steps a second): the first step after that frame's end.
int latchStep(int frame) { return (frame + 1) * 5 / 6 + 1; }
// The frame to press in so the press is latched in `step`.
int frameForStep(int step) {
    int f = 0;
    while (latchStep(f) < step) ++f;
    return f;
}

// Walk right, stop, jump up and right onto the low step, jump onto the high step, run off
// its far end. Each jump is held until just before its top (0.4 s), so it reaches its full
// height and nothing that answers to a longer hold takes over.
Script courseScript() {
    Script s;
    s.axis(5, "MoveRL", 1.0f).axis(25, "MoveRL", 0.0f);
    s.button(60, "Jump", true).axis(60, "MoveRL", 1.0f).button(82, "Jump", false);
    s.button(150, "Jump", true).button(172, "Jump", false);
    return s;
}

TEST(SandboxScenario, WalkingRightRunsThenBrakesToRestWithoutReversing) {
    const auto trace =
        runSandbox(Script().axis(5, "MoveRL", 1.0f).axis(25, "MoveRL", 0.0f), 60, Abilities::AsInTheSandbox);
    ASSERT_GT(trace.size(), 40u);
    float top = 0.0f;
    bool ran = false;
    for (const Json& l : trace) {
        EXPECT_TRUE(l["grounded"].get<bool>()) << l.dump();
        EXPECT_TRUE(l["inGame"].get<bool>());
        EXPECT_FALSE(l["locked"].get<bool>());
        EXPECT_EQ(l["module"], "");
        EXPECT_GE(vx(l), 0.0f);  // braking never turns the character around
        top = std::max(top, vx(l));
        if (l["sprite"] == "Run") {
            ran = true;
            EXPECT_EQ(l["direction"], "Right");
            EXPECT_EQ(l["move"], Json::array({1.0, 0.0}));
        }
    }
    EXPECT_TRUE(ran);
    EXPECT_GT(top, 17.0f);
    EXPECT_LT(top, 20.0f);  // the apply limit holds the run speed near 18
    const Json& last = trace.back();
    EXPECT_EQ(vx(last), 0.0f);
    EXPECT_EQ(last["sprite"], "Idle");
    EXPECT_EQ(last["direction"], "Neutral");
    EXPECT_GT(x(last), 2.0f);
    EXPECT_LT(x(last), 5.75f);  // stopped before the low step
}

TEST(SandboxScenario, AJumpFromStandingLandsOnTheLowStep) {
    const auto trace = runSandbox(courseScript(), 140);
    bool jumped = false, rose = false, fell = false;
    for (const Json& l : trace) {
        EXPECT_EQ(l["module"], "");  // the default movement only
        if (std::fabs(vy(l) - 16.0f) < 1e-3f) jumped = true;
        if (l["sprite"] == "JumpSide" || l["sprite"] == "JumpStraight") rose = true;
        if (l["sprite"] == "FallSide") fell = true;
        // From a standstill the air control stops adding once past the air limit (5): at
        // most one step of air acceleration (90 x 0.6 x 0.02) beyond it.
        if (!l["grounded"].get<bool>()) {
            EXPECT_LE(std::fabs(vx(l)), 5.0f + 1.08f + 1e-3f);
        }
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(rose);
    EXPECT_TRUE(fell);
    const Json& last = trace.back();
    EXPECT_TRUE(last["grounded"].get<bool>());
    EXPECT_NEAR(y(last), 2.0f, 1e-3f);  // standing on the step's top at y = 1
    EXPECT_GT(x(last), 6.0f);
    EXPECT_LE(x(last), 9.75f + 1e-3f);  // against the high step at most
}

TEST(SandboxScenario, RunningOffTheLedgeAJumpStartsWithinTheGraceTimeOnly) {
    const Script course = courseScript();
    const auto dry = runSandbox(course, 330);
    // The step that carried the character off the high step's far end.
    int offStep = -1;
    for (std::size_t i = 1; i < dry.size(); ++i)
        if (dry[i - 1]["grounded"].get<bool>() && !dry[i]["grounded"].get<bool>() && y(dry[i - 1]) > 2.9f &&
            x(dry[i - 1]) > 13.0f) {
            offStep = dry[i]["step"].get<int>();
            break;
        }
    ASSERT_GT(offStep, 0) << "the character never ran off the high step";
    auto at = [](const std::vector<Json>& t, int step) { return t[static_cast<std::size_t>(step - 1)]; };
    for (int s = offStep; s < offStep + 15; ++s) EXPECT_LE(vy(at(dry, s)), 0.0f);

    struct Case {
        int latchAfterOff;  // steps after the step that left the ground
        bool jumps;
    };
    for (const Case c : {Case{2, true}, Case{8, false}}) {
        SCOPED_TRACE(c.latchAfterOff);
        Script s = course;
        const int frame = frameForStep(offStep + c.latchAfterOff);
        s.button(frame, "Jump", true).button(frame + 1, "Jump", false);
        const auto trace = runSandbox(s, 330);
        bool jumped = false;
        for (int step = offStep; step < offStep + 30; ++step) {
            const Json l = at(trace, step);
            if (std::fabs(vy(l) - 16.0f) < 1e-3f && l["module"] == "") {
                jumped = true;
                EXPECT_FALSE(l["grounded"].get<bool>());
                EXPECT_LE(step, offStep + 5);  // inside 0.1 s of the last grounded step
            }
        }
        EXPECT_EQ(jumped, c.jumps);
    }
}

}  // namespace
