// The mechanisms in the game scene's levels, run headless
// the way `quillmoth sim --scene 1 --level N` runs them, read through the trace, the log
// ("switch: ...", "elevator: ...", "death: ...") and trace fields the tests add.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/mechanisms/hp_wall.h"
#include "game/mechanisms/shoo_t.h"
#include "game/mechanisms/trigger_switch.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"
#include "support/trace_fields.h"

// Named, so a unity build can put it beside the other scenario files.
namespace mechanism_scenario {

using Json = nlohmann::json;
using qm::test::trace::x;
using qm::test::trace::y;

bool alive(const Json& l) { return l.contains("pos") && l["pos"][0].is_number(); }

int first(const std::vector<Json>& t, const std::function<bool(const Json&)>& pred, int from = 0) {
    for (int i = from; i < static_cast<int>(t.size()); ++i)
        if (pred(t[static_cast<std::size_t>(i)])) return i;
    return -1;
}

std::size_t at(const std::string& log, const std::string& line) { return log.find("info: " + line + "\n"); }

Json press(int frame, const char* axis, float value) { return {{"frame", frame}, {"axis", axis}, {"value", value}}; }
Json place(int frame, float px, float py) { return {{"frame", frame}, {"place", {px, py}}}; }

TEST(MechanismScenario, SteppingOnTheSwitchStartsTheLiftThatCarriesTheCharacterUpTheCliff) {
    // Level 6: the plate at x 2012 starts the lift (x 2020.5..2023.5), which waits 2 s at the
    // floor, rises 7 in 2 s and stays 1 s beside the cliff's top.
    qm::test::TempDir dir;
    const auto run = qm::test::playGameScene(
        dir, 5, 400,
        Json::array({place(2, 2012, 1), place(10, 2022, 1), press(260, "MoveRL", 1), press(280, "MoveRL", 0)}));
    EXPECT_NE(at(run.log, "switch: Level 6/Lift Switch"), std::string::npos) << run.log;
    float top = 0.0f;
    for (const Json& l : run.trace) {
        ASSERT_TRUE(alive(l)) << l["step"];
        top = std::max(top, y(l));
    }
    EXPECT_NEAR(top, 7.0f + 1.0f, 0.05f) << "to the lift's highest point";
    const Json& end = run.trace.back();
    EXPECT_GT(x(end), 2024.25f) << "walked off onto the cliff";
    EXPECT_NEAR(y(end), 8.0f, 0.01f);
    EXPECT_TRUE(qm::test::trace::grounded(end));
}

TEST(MechanismScenario, AFireRowKillsAStandingCharacterAndPassesOverADuckingOne) {
    for (bool duck : {false, true}) {
        SCOPED_TRACE(duck ? "ducking" : "standing");
        qm::test::TempDir dir;
        // Level 9's first plate (x 3324, on the ground at y 4) and the row it sends.
        Json events = Json::array({place(2, 3324, 5)});
        if (duck) events.push_back(press(20, "MoveUD", -1));
        const auto run = qm::test::playGameScene(dir, 8, 300, events);
        EXPECT_NE(at(run.log, "switch: Level 9/Fire Switch 1"), std::string::npos);
        const bool killed = at(run.log, "death: particle: Level 9/Fire Row 1/Fireball 1/Flames") != std::string::npos;
        EXPECT_EQ(killed, !duck) << run.log;
    }
}

// Level 4's state: how many of its switches are armed, whether the turret fires and the
// wall's hit points.
qm::RuntimeHooks watchingLevel4() {
    qm::RuntimeHooks hooks = qm::test::gameHooks();
    hooks.traceSources.push_back([](qm::World& world, Json& line) {
        const qm::GameObject* level = world.find("Level 4");
        if (!level) return;
        int armed = 0;
        for (const TriggerSwitch* sw : level->getComponentsInChildren<TriggerSwitch>()) armed += sw->IsTriggerOn() ? 1 : 0;
        line["armed"] = armed;
        if (const qm::GameObject* t = world.find("Level 4/Wall Turret")) line["turret"] = t->getComponent<ShooT>()->openshoot;
        if (const qm::GameObject* w = world.find("Level 4/Breakable Wall")) line["wallHp"] = w->getComponent<hpWall>()->hp;
    });
    return hooks;
}

TEST(MechanismScenario, KilledByTheTurretTheCharacterFindsTheSwitchesTurretAndWallAsTheLevelBegan) {
    // Step on the turret's plate, then stand behind the wall: 240 frames of beam break it and
    // the next one kills.
    qm::test::TempDir dir;
    const auto run = qm::test::playGameScene(dir, 3, 780, Json::array({place(2, 1332, 1), place(10, 1337, 1)}),
                                             watchingLevel4());
    const auto& t = run.trace;
    const Json& begin = t.front();
    const int armedAtStart = begin["armed"].get<int>();
    EXPECT_EQ(armedAtStart, 2) << "the turret's on and off plates armed";
    EXPECT_FALSE(begin["turret"].get<bool>());
    EXPECT_EQ(begin["wallHp"], 240);

    const int death = first(t, [](const Json& l) { return l["dead"].get<bool>(); });
    ASSERT_GT(death, 0);
    const Json& before = t[static_cast<std::size_t>(death) - 1];
    EXPECT_TRUE(before["turret"].get<bool>());
    EXPECT_EQ(before["wallHp"], 0);
    EXPECT_EQ(before["armed"], armedAtStart - 1) << "the on plate is spent";
    EXPECT_NE(at(run.log, "death: beam: Level 4/Wall Turret"), std::string::npos) << run.log;

    const int back = first(t, alive, death + 1);
    ASSERT_GT(back, death);
    const Json& after = t[static_cast<std::size_t>(back)];
    EXPECT_NEAR(x(after), 1203.0f, 1e-3f);
    EXPECT_EQ(after["armed"], armedAtStart);
    EXPECT_FALSE(after["turret"].get<bool>());
    EXPECT_EQ(after["wallHp"], 240);
}

TEST(MechanismScenario, TheElevatorCarriesTheCharacterDownFromTheTopGalleryToTheDeepCaves) {
    // Level 16's elevator: the cabin waits with its floor at y 24 and rides 24 down in 6 s.
    qm::test::TempDir dir;
    const auto run = qm::test::playGameScene(dir, 15, 500, Json::array({place(2, 6397, 25)}));
    const std::size_t closing = at(run.log, "elevator: closing"), riding = at(run.log, "elevator: riding"),
                      opening = at(run.log, "elevator: opening"), done = at(run.log, "elevator: done");
    ASSERT_NE(done, std::string::npos) << run.log;
    EXPECT_LT(closing, riding);
    EXPECT_LT(riding, opening);
    EXPECT_LT(opening, done);
    const int off = first(run.trace, [](const Json& l) { return !alive(l); });
    const int on = first(run.trace, alive, off);
    ASSERT_GT(off, 0);
    ASSERT_GT(on, off);
    // Shut (9 steps), 6 s down, open (5 steps): about 314 steps out of its own physics.
    EXPECT_NEAR(on - off, 314, 2);
    EXPECT_NEAR(y(run.trace[static_cast<std::size_t>(on)]), 1.0f, 1e-3f) << "on the cabin's floor at the bottom";
    EXPECT_TRUE(qm::test::trace::grounded(run.trace.back()));
}

TEST(MechanismScenario, TheSpringThrowsTheCharacterStraightUpExactlyFourPointEightAboveItsTakeOff) {
    // 20 up against gravity 40 in steps of 0.02: 0.02 × (20 − 0.8 k) summed over k = 1..24.
    qm::test::TempDir dir;
    // Level 7's first spring (x 2524.5).
    const auto run = qm::test::playGameScene(dir, 6, 150, Json::array({place(2, 2519, 1), press(10, "MoveRL", 1), press(40, "MoveRL", 0)}));
    const auto& t = run.trace;
    const int launch = first(t, [](const Json& l) { return qm::test::trace::vy(l) == 20.0f; });
    ASSERT_GT(launch, 0);
    const Json& takeOff = t[static_cast<std::size_t>(launch)];
    EXPECT_EQ(qm::test::trace::vx(takeOff), 0.0f) << "straight up, whatever it had";
    float apex = y(takeOff);
    for (int i = launch; i < launch + 40; ++i) apex = std::max(apex, y(t[static_cast<std::size_t>(i)]));
    EXPECT_NEAR(apex - y(takeOff), 4.8f, 1e-3f);
}

}  // namespace mechanism_scenario
