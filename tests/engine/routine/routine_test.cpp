/*
 * Drives coroutines on a component through a test world and reads their progress from a log.
 * Runner offers one small routine for each kind of wait, and each pushes a word when it gets past
 * that wait. The fixture starts them, steps the world by fixed frame times and compares the log,
 * so both the order and the moment of each resume are checked. The last test covers delayed calls,
 * which count in local variables instead of the log.
 */
#include <gtest/gtest.h>

#include "engine/routine/routine.h"
#include "support/test_world.h"

namespace qm {
namespace {

class Runner : public Component {
    QM_COMPONENT(Runner)
public:
    std::vector<std::string> log;

    Routine waitGame(float s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("game");
    }
    Routine waitReal(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real");
    }
    // Logs after the wait, so the frame number written is that of the frame that resumed the
    // routine, not of the one that started it.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            log.push_back("frame" + std::to_string(time().frameCount()));
        }
    }
    Routine physics() {
        co_await NextPhysicsStep{};
        log.push_back("step" + std::to_string(time().physicsStepCount()) + (time().inPhysicsStep() ? "in" : "out"));
    }
    Routine endOfFrame() {
        co_await EndOfFrame{};
        log.push_back("end" + std::to_string(time().frameCount()));
    }
    // The routine keeps the pointer, not the value, so the flag must outlive the wait; the test
    // flips it from outside.
    Routine until(const bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
    Routine child() {
        log.push_back("child-begin");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    // Awaiting the child holds the parent until the child has run to its end, so \"parent-end\"
    // can only follow \"child-end\".
    Routine parent() {
        log.push_back("parent-begin");
        co_await child();
        log.push_back("parent-end");
    }
    // Has no end of its own: it runs until something outside stops it, which the stopping tests
    // rely on. Nothing is logged before the first wait.
    Routine forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declaration order matters: go is made from world and r from go. Both are references to
    // objects the world holds.
    std::unique_ptr<World> world = test::makeWorld();
    GameObject& go = world->createObject("R");
    Runner& r = go.addComponent<Runner>();
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenResumesOnGameTime) {
    r.startRoutine(r.waitGame(0.1f));
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin"}));
    // Four frames of 0.02 make 0.08 s, short of the 0.1 s wait; the fifth reaches it.
    frames(4);
    EXPECT_EQ(r.log.size(), 1u);
    frames(1);
    EXPECT_EQ(r.log.back(), "game");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    world->time().setTimeScale(0.0f);
    r.startRoutine(r.waitGame(0.05f));
    r.startRoutine(r.waitReal(0.05f));
    // Ten frames are 0.2 s of real time, well past 0.05 s, while game time stands still at scale
    // 0. Back at scale 1, three frames add 0.06 s and finish the game wait.
    frames(10);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin", "real"}));
    world->time().setTimeScale(1.0f);
    frames(3);
    EXPECT_EQ(r.log.back(), "game");
}

TEST_F(RoutineTest, FrameWaitsResumeOncePerFrameStartingNextFrame) {
    world->runFrame(0.02);  // frame 1
    r.startRoutine(r.frames(3));
    EXPECT_TRUE(r.log.empty());
    frames(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"frame2", "frame3", "frame4"}));
}

TEST_F(RoutineTest, PhysicsAndEndOfFrameWaits) {
    r.startRoutine(r.physics());
    r.startRoutine(r.endOfFrame());
    // Two frames of 0.01 s are needed for the first physics step, so the end-of-frame routine logs
    // first.
    world->runFrame(0.01);  // no physics step in this frame
    EXPECT_EQ(r.log, (std::vector<std::string>{"end1"}));
    world->runFrame(0.01);
    EXPECT_EQ(r.log.back(), "step1in");
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    bool flag = false;
    r.startRoutine(r.until(&flag));
    r.startRoutine(r.parent());
    // The nested pair needs just one frame wait in total; the other routine stays suspended, as
    // its flag is still false.
    frames(2);
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
    flag = true;
    frames(1);
    EXPECT_EQ(r.log.back(), "until");
}

TEST_F(RoutineTest, StoppedByHandleDeactivationAndDestruction) {
    RoutineHandle h = r.startRoutine(r.forever());
    frames(2);
    EXPECT_EQ(r.log.size(), 2u);
    r.stopRoutine(h);
    frames(2);
    EXPECT_EQ(r.log.size(), 2u);

    // Starting again logs nothing by itself, so the count stays at 2 unless the routine survives
    // the deactivation.
    r.startRoutine(r.forever());
    go.setActive(false);
    go.setActive(true);
    frames(2);
    EXPECT_EQ(r.log.size(), 2u) << "deactivation stops routines for good";

    r.startRoutine(r.forever());
    r.setEnabled(false);
    frames(1);
    EXPECT_EQ(r.log.size(), 3u) << "disabling the component alone does not stop them";
    world->destroy(go);
    frames(2);
    EXPECT_EQ(world->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectWarnsAndDoesNothing) {
    go.setActive(false);
    RoutineHandle h = r.startRoutine(r.forever());
    EXPECT_FALSE(h.valid());
}

TEST_F(RoutineTest, InvokeCancelAndRepeat) {
    int once = 0, repeated = 0;
    r.invoke([&] { ++once; }, 0.05f);
    InvokeHandle cancelled = r.invoke([&] { once += 100; }, 0.05f);
    r.cancelInvoke(cancelled);
    r.invokeRepeating([&] { ++repeated; }, 0.02f, 0.04f);
    // The next repeat would be due at 0.14, so it is still pending when isInvoking is asked.
    frames(6);  // t = 0.12
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);  // 0.02, 0.06, 0.10
    EXPECT_TRUE(r.isInvoking());
    r.cancelAllInvokes();
    EXPECT_FALSE(r.isInvoking());
}

}  // namespace
}  // namespace qm
