#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "game/mechanisms/jiguan_switch.h"
#include "game/mechanisms/yan_shi_switch.h"
#include "game/mechanisms/zhui_switch.h"
#include "game/world/runner_demo_mover.h"
#include "game/world/runner_demo_path_mover.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

void enterAndLeave(Scene& s, float x) {
    placeCharacter(s, x);
    steps(s, 2);
    placeCharacter(s, -6.0f);
    steps(s, 2);
}

// A switch at x = 4 whose children are two movers (one running from the scene) and a
// plain object.
template <class Switch>
Switch& addMoverSwitch(Scene& s, std::vector<RunnerDemoMover*>& movers) {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = addVolume(s, "Mover Switch", {4.0f, 1.0f, 0.0f});
    Switch& sw = go.addComponent<Switch>();
    for (int i = 0; i < 2; ++i) {
        qm::GameObject& platform = s.world->createObject("Platform " + std::to_string(i), &go.transform());
        platform.transform().setPosition({10.0f + 4.0f * static_cast<float>(i), 4.0f, 0.0f});
        RunnerDemoMover& mover = platform.addComponent<RunnerDemoMover>();
        mover.m_Direction = {0.0f, 1.0f, 0.0f};
        mover.autoStart = i == 1;
        movers.push_back(&mover);
    }
    s.world->createObject("Sign", &go.transform());
    return sw;
}

TEST_F(LevelTest, MoverSwitchesStartTheirMoversAndLevelStartsStopThemAgain) {
    struct Case {
        const char* what;
        int kind;  // 0 JiguanSwitch once, 1 JiguanSwitch not once, 2 yanShiSwitch
        bool onAfterwards;
        int linesForTwoEntries;
    };
    for (const Case& c : {Case{"single-use", 0, false, 1}, Case{"every entry", 1, true, 2}, Case{"delayed", 2, false, 1}}) {
        SCOPED_TRACE(c.what);
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        std::vector<RunnerDemoMover*> movers;
        TriggerSwitch* sw = nullptr;
        if (c.kind == 2) {
            sw = &addMoverSwitch<yanShiSwitch>(s, movers);
        } else {
            auto& jiguan = addMoverSwitch<JiguanSwitch>(s, movers);
            jiguan.once = c.kind == 0;
            sw = &jiguan;
        }
        steps(s, 1);
        EXPECT_FALSE(movers[0]->autoStart);
        qm::LogCapture log;
        enterAndLeave(s, 4.0f);
        EXPECT_TRUE(movers[0]->autoStart);
        EXPECT_TRUE(movers[1]->autoStart);
        EXPECT_EQ(sw->IsTriggerOn(), c.onAfterwards);
        enterAndLeave(s, 4.0f);
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.linesForTwoEntries);
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "switch: Mover Switch"));

        steps(s, 10);
        raiseLevelStart();
        EXPECT_FALSE(movers[0]->autoStart) << "back to its scene value";
        EXPECT_TRUE(movers[1]->autoStart);
        EXPECT_EQ(movers[0]->transform().position(), qm::Vec3(10.0f, 4.0f, 0.0f));
        EXPECT_TRUE(sw->IsTriggerOn());
    }
}

// A path mover from x = 20: node 0 at its start, node 1 4 to the right, node 2 4 above
// that, a closed loop of 0.2 s legs, halting by itself on node 1; a start switch at x = 4
// and a continue switch at x = 8.
struct PathRig {
    RunnerDemoPathMover* mover = nullptr;
    ZhuiSwitch* start = nullptr;
    ZhuiSwitch* next = nullptr;
    qm::Vec3 pos() const { return mover->transform().position(); }
};

PathRig addPathRig(Scene& s) {
    PathRig r;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& platform = s.world->createObject("Shuttle");
    platform.transform().setPosition({20.0f, 4.0f, 0.0f});
    r.mover = &platform.addComponent<RunnerDemoPathMover>();
    r.mover->m_Nodes = {{{0.0f, 0.0f, 0.0f}, 0.2f}, {{4.0f, 0.0f, 0.0f}, 0.2f}, {{4.0f, 4.0f, 0.0f}, 0.2f}};
    r.mover->autoStart = false;
    r.mover->stopNum = 1;
    r.start = &addVolume(s, "Start Switch", {4.0f, 1.0f, 0.0f}).addComponent<ZhuiSwitch>();
    r.start->objs = &platform;
    r.next = &addVolume(s, "Continue Switch", {8.0f, 1.0f, 0.0f}).addComponent<ZhuiSwitch>();
    r.next->objs = &platform;
    r.next->second = true;
    return r;
}

TEST_F(LevelTest, AStartSwitchSendsAPathMoverOnAFreshRunAndAContinueSwitchSendsItOnOrStopsItAtNodeZero) {
    scene = makeScene();
    Scene& s = *scene;
    PathRig r = addPathRig(s);
    steps(s, 1);
    enterAndLeave(s, 4.0f);
    EXPECT_FALSE(r.start->IsTriggerOn());
    EXPECT_TRUE(r.mover->autoStart);
    steps(s, 20);
    EXPECT_VEC_NEAR(r.pos(), qm::Vec3(24.0f, 4.0f, 0.0f), kTol);
    EXPECT_FALSE(r.mover->autoStart) << "halted on its stop node";
    ASSERT_TRUE(r.mover->reachStop());

    // Waiting at the stop node: sent on; the switch stays usable.
    enterAndLeave(s, 8.0f);
    EXPECT_TRUE(r.next->IsTriggerOn());
    EXPECT_TRUE(r.mover->autoStart);
    steps(s, 10);
    ASSERT_EQ(r.mover->m_CurrentNode, 2) << "on its way from node 2 back to node 0";
    // Touched while travelling there: it will wait on node 0.
    enterAndLeave(s, 8.0f);
    EXPECT_EQ(r.mover->stopNum, 0);
    steps(s, 20);
    EXPECT_FALSE(r.mover->autoStart);
    EXPECT_VEC_NEAR(r.pos(), qm::Vec3(20.0f, 4.0f, 0.0f), kTol);

    // A level start: back at its start, stopped; the new stopNum stays; the start switch
    // is armed again.
    raiseLevelStart();
    EXPECT_TRUE(r.start->IsTriggerOn());
    EXPECT_EQ(r.mover->stopNum, 0);
    EXPECT_FALSE(r.mover->autoStart);
}

}  // namespace
