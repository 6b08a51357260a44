/*
 * Tests moving platforms by placing one in an empty world, running physics steps of 0.02 s and
 * comparing its pose with a value worked out by hand. Covered are movers and balancers driven by a
 * curve, a pendulum, an animation stepped by physics, a path through timed nodes, and a view that
 * smooths motion between steps. The runner demo variants also listen for the level start event,
 * which the tests raise themselves to see them return to their starting state. Positions are
 * checked after whole steps, except for the smoothing test, which uses half steps on purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../collision/collision_test_scene.h"
#include "engine/animation/animation_player.h"
#include "engine/log/log_capture.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/world/animated_mover.h"
#include "game/world/fixed_update_render_interpolator.h"
#include "game/world/path_end_door.h"
#include "game/world/runner_demo_balancer.h"
#include "game/world/runner_demo_mover.h"
#include "game/world/runner_demo_path_mover.h"
#include "game/world/runner_demo_rotator.h"

namespace {

using collision_test::kTol;
using qm::Vec3;

struct MoverTest : ::testing::Test {
    std::unique_ptr<qm::World> world = collision_test::makeWorld();

    // `configure` runs before the component wakes.
    template <class T, class Configure>
    T& add(const std::string& name, Vec3 at, Configure configure) {
        // Ends on return, so the component wakes with the position and the fields from configure
        // in place.
        qm::World::CreationBatch batch(*world);
        qm::GameObject& go = world->createObject(name);
        go.transform().setPosition(at);
        T& c = go.addComponent<T>();
        configure(c);
        return c;
    }
    template <class T>
    T& add(const std::string& name, Vec3 at = Vec3::zero()) {
        return add<T>(name, at, [](T&) {});
    }
    // Physics steps of 0.02 s, one per frame.
    void steps(int n) { collision_test::step(*world, n); }
    // The event is static and not tied to a world, so it reaches whichever components are
    // subscribed at that moment.
    static void levelStart() { InSceneLevelSwitcher::OnLevelStart.Raise(); }
};

// z of the object's turn about its own z axis, in degrees (-180..180).
float zAngle(const qm::Transform& t) {
    // Follows the turned x axis: a turn of 90 degrees takes it to (0, 1), and atan2(1, 0) is 90.
    // The result is meaningful just for turns about z.
    const Vec3 x = t.rotation() * Vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x) * 180.0f / 3.14159265f;
}

TEST_F(MoverTest, AMoverStandsWhereItsCurveFactorPutsItAlongItsDirection) {
    struct Case {
        float factor;
        float offset;  // along the direction, with m_MaxDistance 2
    };
    // The offset is (2 x factor - 1) x 2, so 0.5 is the centre. Factors outside 0..1 are not
    // clamped: 1.5 gives 4 and -0.25 gives -3.
    for (const Case c : {Case{0.5f, 0.0f}, Case{0.0f, -2.0f}, Case{1.0f, 2.0f}, Case{1.5f, 4.0f}, Case{-0.25f, -3.0f}}) {
        Mover& m = add<Mover>("Mover", {10.0f, 5.0f, 0.0f});
        m.m_MaxDistance = 2.0f;
        m.m_Direction = {0.0f, 5.0f, 0.0f};  // normalised at use
        m.m_MoveCurve = qm::AnimationCurve::constant(0.0f, 1.0f, c.factor);
        m.autoStart = true;
        steps(3);
        SCOPED_TRACE(c.factor);
        EXPECT_VEC_NEAR(m.transform().position(), Vec3(10.0f, 5.0f + c.offset, 0.0f), kTol);
        world->destroy(m.gameObject());
        steps(1);
    }
}

TEST_F(MoverTest, AMoverRunsItsCurveOnlyWhileStartedAndCanFollowItsOwnRotation) {
    Mover& m = add<Mover>("Mover", {0.0f, 0.0f, 0.0f});
    m.m_MovementSpeed = 0.5f;
    m.m_MaxDistance = 1.0f;
    m.m_MoveCurve = qm::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    m.m_MoveAlignedToRotation = true;
    m.transform().setRotation(qm::Quat::euler(0.0f, 0.0f, 90.0f));  // +x turned to +y
    // The mover is not started yet, so it stays at its origin. Applying the curve at time 0 would
    // already have put it at offset -1.
    steps(10);
    EXPECT_FLOAT_EQ(m.m_Time, 0.0f);
    EXPECT_VEC_NEAR(m.transform().position(), Vec3::zero(), kTol);
    m.autoStart = true;
    // Ten steps are 0.2 s, and the speed of 0.5 halves that to 0.1. The offset is then 2 x 0.1 - 1
    // = -0.8.
    steps(10);  // curve time 0.1: factor 0.1, offset -0.8 along +y
    EXPECT_NEAR(m.m_Time, 0.1f, 1e-5f);
    EXPECT_VEC_NEAR(m.transform().position(), Vec3(0.0f, -0.8f, 0.0f), kTol);
}

TEST_F(MoverTest, StopByEndHoldsTheLastValueOfALoopingCurve) {
    for (bool stop : {false, true}) {
        Mover& m = add<Mover>("Mover", Vec3::zero(), [stop](Mover& c) {
            c.m_MoveCurve = qm::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
            c.m_MoveCurve.postWrapMode = qm::CurveWrapMode::Loop;
            c.m_StopByEnd = stop;
            c.m_MaxDistance = 1.0f;
            c.autoStart = true;
        });
        steps(75);  // curve time 1.5
        // Looping takes time 1.5 back to 0.5, the centre of the path. Stopping holds the factor at
        // 1, which is the far end at +1.
        EXPECT_NEAR(m.transform().position().x, stop ? 1.0f : 0.0f, 1e-3f) << "stop by end " << stop;
        world->destroy(m.gameObject());
        steps(1);
    }
}

TEST_F(MoverTest, RunnerDemoMoverReturnsToItsEnabledStateAtEveryLevelStart) {
    // The curve's value equals its time, so the factor can be read straight off m_Time.
    RunnerDemoMover& m = add<RunnerDemoMover>("Mover", {3.0f, 1.0f, 0.0f}, [](RunnerDemoMover& c) {
        c.m_MoveCurve = qm::AnimationCurve::linear(0.0f, 0.0f, 10.0f, 10.0f);
        c.m_StartTime = 0.5f;
        c.m_MaxDistance = 1.0f;
    });
    steps(5);
    EXPECT_FLOAT_EQ(m.m_Time, 0.5f);
    m.autoStart = true;  // a switch starts it
    // Half a second takes the time from 0.5 to 1.0 and the factor to 1, so x heads for 3 + 1 = 4.
    steps(25);
    EXPECT_GT(m.transform().position().x, 3.5f);
    levelStart();
    EXPECT_VEC_NEAR(m.transform().position(), Vec3(3.0f, 1.0f, 0.0f), kTol);
    EXPECT_FLOAT_EQ(m.m_Time, 0.5f);
    EXPECT_FALSE(m.autoStart) << "a started mover stops again";
    m.managerStart();
    EXPECT_TRUE(m.autoStart);

    // Disabling drops the subscription, so the level start below must leave the mover where the
    // test has put it.
    m.setEnabled(false);  // unsubscribed while disabled
    m.transform().setPosition({9.0f, 9.0f, 0.0f});
    levelStart();
    EXPECT_VEC_NEAR(m.transform().position(), Vec3(9.0f, 9.0f, 0.0f), kTol);
}

TEST_F(MoverTest, APendulumTurnsBackInTheStepAfterPassingSixtyDegrees) {
    RunnerDemoRotator& r = add<RunnerDemoRotator>("Pendulum");
    r.m_MovementSpeed = 90.0f;  // 1.8 degrees a step
    r.zhongBai = true;
    steps(1);
    EXPECT_GT(zAngle(r.transform()), 0.0f) << "a positive turn carries +x towards +y";
    std::vector<float> angles;
    // 200 steps cover 360 degrees of travel, enough to swing from the centre to one side, across
    // to the other and back.
    for (int i = 0; i < 200; ++i) {
        steps(1);
        angles.push_back(zAngle(r.transform()));
    }
    const float top = *std::max_element(angles.begin(), angles.end());
    const float bottom = *std::min_element(angles.begin(), angles.end());
    EXPECT_GT(top, 60.0f);
    // 33 steps reach 59.4 degrees and the next 61.2, the first angle past the limit. The overshoot
    // is thus less than one step of 1.8.
    EXPECT_LT(top, 60.0f + 1.8f + 1e-3f);  // the first step past the limit, then back
    EXPECT_LT(bottom, -60.0f);
    EXPECT_GT(bottom, -60.0f - 1.8f - 1e-3f);
    const auto peak = std::max_element(angles.begin(), angles.end()) - angles.begin();
    // The neighbours on both sides are one full step below the peak, so the swing reverses without
    // a pause. The peak lies well inside the samples, so both indices exist.
    EXPECT_NEAR(angles[static_cast<std::size_t>(peak) - 1], top - 1.8f, 1e-3f);
    EXPECT_NEAR(angles[static_cast<std::size_t>(peak) + 1], top - 1.8f, 1e-3f);

    const float speed = r.m_MovementSpeed;
    // A level start puts the pendulum upright again but leaves the speed, sign included, as it
    // was.
    levelStart();
    EXPECT_NEAR(zAngle(r.transform()), 0.0f, 1e-3f);
    EXPECT_EQ(r.m_MovementSpeed, speed) << "the swing direction is kept";
}

TEST_F(MoverTest, ABalancerTiltsAboutTheWorldZAndTheRunnerDemoOneRestartsItsCurve) {
    RunnerDemoBalancer& b = add<RunnerDemoBalancer>("See-saw", Vec3::zero(), [](RunnerDemoBalancer& c) {
        c.m_MaxAngle = 20.0f;
        c.m_RotationCurve = qm::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);
        c.m_StartTime = 0.25f;
    });
    steps(1);
    EXPECT_NEAR(b.m_Time, 0.27f, 1e-5f);
    // The time is the start time of 0.25 plus one step. The angle runs from -20 to 20 as the
    // factor runs from 0 to 1, so 0.27 gives 10.8 - 20 = -9.2 degrees.
    EXPECT_NEAR(zAngle(b.transform()), 0.27f * 40.0f - 20.0f, 1e-3f);
    steps(20);
    levelStart();
    EXPECT_FLOAT_EQ(b.m_Time, 0.25f);
}

TEST_F(MoverTest, AnAnimatedMoverStepsItsAnimationOnlyInThePhysicsStep) {
    qm::AnimationPlayer* player = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        qm::GameObject& go = world->createObject("Lift");
        player = &go.addComponent<qm::AnimationPlayer>();
        qm::PropertyCurve curve;
        curve.property = qm::AnimatedProperty::PositionY;
        curve.curve = qm::AnimationCurve::linear(0.0f, 0.0f, 4.0f, 4.0f);
        player->clip.curves.push_back(curve);
        player->clip.length = 4.0f;
        go.addComponent<AnimatedMover>();
    }
    // Ten frames last 0.1 s in total, which is also 5 x 0.02 s. If the player also advanced itself
    // each frame, its time would come out at 0.2.
    for (int i = 0; i < 10; ++i) world->runFrame(0.01);  // 5 physics steps in 10 frames
    EXPECT_FALSE(player->perFrameUpdate);
    EXPECT_NEAR(player->playbackTime(), 0.1f, 1e-5f);

    // Capturing starts before the component is added, so a message logged as it wakes would be
    // counted too.
    qm::LogCapture log;
    AnimatedMover& alone = add<AnimatedMover>("No Animator");
    steps(3);
    EXPECT_FALSE(alone.enabled());
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text == "Animator not found on object" ? 1 : 0;
    // The component disables itself when it finds no animator, so three steps still produce a
    // single line.
    EXPECT_EQ(lines, 1);
}

// Stands in for a real door and counts the calls, so a test can tell one opening from one per
// step.
struct TestDoor : qm::Component, PathEndDoor {
    QM_COMPONENT(TestDoor)
public:
    int opened = 0;
    void opentheDoor() override { ++opened; }
};

RunnerDemoPathMover& addPath(MoverTest& t, std::vector<std::pair<Vec3, float>> nodes, int stopNum, bool autoStart = true) {
    qm::World::CreationBatch batch(*t.world);
    qm::GameObject& go = t.world->createObject("Path");
    // Placed away from the origin because node positions are relative to where the object starts.
    // A mover that took them as world positions would fail the offset checks.
    go.transform().setPosition({100.0f, 0.0f, 0.0f});
    RunnerDemoPathMover& m = go.addComponent<RunnerDemoPathMover>();
    // The float is the time in seconds that the mover takes from this node to the next one.
    for (auto [p, d] : nodes) m.m_Nodes.push_back({p, d});
    m.stopNum = stopNum;
    m.autoStart = autoStart;
    return m;
}

Vec3 offset(const RunnerDemoPathMover& m) { return m.transform().position() - Vec3(100.0f, 0.0f, 0.0f); }

TEST_F(MoverTest, APathMoverHaltsOnItsStopNodeEachTimeAndGoesOnWhenSentOn) {
    RunnerDemoPathMover& m = addPath(*this, {{Vec3(0, 0, 0), 0.2f}, {Vec3(0, 4, 0), 0.2f}, {Vec3(4, 4, 0), 0.2f}}, 1);
    steps(5);  // halfway to node 1 at step 5 (0.1 s of 0.2)
    EXPECT_VEC_NEAR(offset(m), Vec3(0.0f, 2.0f, 0.0f), 1e-3f);
    steps(10);
    EXPECT_FALSE(m.autoStart);
    EXPECT_TRUE(m.reachStop());
    EXPECT_VEC_NEAR(offset(m), Vec3(0.0f, 4.0f, 0.0f), kTol);  // rests exactly on node 1
    m.startNextNode();
    steps(5);
    EXPECT_VEC_NEAR(offset(m), Vec3(2.0f, 4.0f, 0.0f), 1e-3f);
    // Reaching node 2 takes 5 more steps, node 0 another 10 and node 1 another 10. These 25 fit
    // into 40, and the mover must halt there a second time instead of going on.
    steps(40);  // on to node 2, back round to node 0 and up to node 1 again
    EXPECT_FALSE(m.autoStart);
    EXPECT_VEC_NEAR(offset(m), Vec3(0.0f, 4.0f, 0.0f), kTol);
}

TEST_F(MoverTest, TheDefaultStopNodeHaltsALoopWhenItComesBackToNodeZero) {
    // The mover begins on its stop node and must still set off. One round is 0.2 s or 10 steps, so
    // 30 steps leave ample time to come back and halt.
    RunnerDemoPathMover& m = addPath(*this, {{Vec3(0, 0, 0), 0.1f}, {Vec3(2, 0, 0), 0.1f}}, 0);
    steps(30);
    EXPECT_FALSE(m.autoStart);
    EXPECT_EQ(m.m_CurrentNode, 0);
    EXPECT_VEC_NEAR(offset(m), Vec3::zero(), kTol);
}

TEST_F(MoverTest, TheStartFactorPicksTheNodeAndHowFarIntoItTheMoverBegins) {
    // The whole round lasts 1 + 3 = 4 s, so a factor of 0.5 means 2 s in. Node 0 uses up the first
    // second, which leaves 1 s spent in node 1.
    RunnerDemoPathMover& m = addPath(*this, {{Vec3(0, 0, 0), 1.0f}, {Vec3(0, 3, 0), 3.0f}}, -1);
    m.m_StartFactor = 0.5f;
    // addPath has already enabled the mover with the default factor, so it is switched off and on
    // to run the reset with the new one.
    m.setEnabled(false);
    m.setEnabled(true);  // the reset runs when enabled
    EXPECT_EQ(m.m_CurrentNode, 1);
    EXPECT_NEAR(m.m_NodeStartTime, world->time().fixedTime() - 1.0f, 1e-5f);
    steps(1);  // a third of the way back down, plus a step
    EXPECT_NEAR(offset(m).y, 3.0f - 3.0f * (1.02f / 3.0f), 1e-3f);
}

TEST_F(MoverTest, ResetAfterLastNodeSnapsBackAndStopAfterEndNodeOpensTheCarriedDoor) {
    RunnerDemoPathMover& snap = addPath(*this, {{Vec3(0, 0, 0), 0.1f}, {Vec3(1, 0, 0), 0.1f}, {Vec3(2, 0, 0), 0.1f}}, -1);
    snap.m_ResetAfterLastNode = true;
    float farthest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        steps(1);
        farthest = std::max(farthest, offset(snap).x);
    }
    // Each step covers 0.2 units. After 9 steps the mover is at 1.8, and the tenth shows it at
    // node 0 instead of at 2.
    EXPECT_NEAR(farthest, 2.0f - 0.2f, 1e-3f);  // never waits on the last node
    EXPECT_EQ(snap.m_CurrentNode, 0);
    world->destroy(snap.gameObject());

    RunnerDemoPathMover& lift = addPath(*this, {{Vec3(0, 0, 0), 0.1f}, {Vec3(0, 5, 0), 0.1f}}, -1);
    lift.m_StopAfterEndNode = true;
    TestDoor* door = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        // The door has to be a child of the lift, which is how the lift comes to open it.
        qm::GameObject& d = world->createObject("door", &lift.transform());
        door = &d.addComponent<TestDoor>();
    }
    steps(6);  // on the last node since step 5, the door opened from the next step
    EXPECT_EQ(lift.m_CurrentNode, 1);
    EXPECT_VEC_NEAR(offset(lift), Vec3(0.0f, 5.0f, 0.0f), kTol);
    const int opened = door->opened;
    EXPECT_EQ(opened, 1);
    steps(3);
    // The door is called again in each step, so an implementation of opentheDoor has to cope with
    // repeated calls.
    EXPECT_EQ(door->opened, opened + 3);  // every step while it rests there
    EXPECT_VEC_NEAR(offset(lift), Vec3(0.0f, 5.0f, 0.0f), kTol);
}

TEST_F(MoverTest, AZeroDurationNodeIsStoodOnForExactlyOneStep) {
    RunnerDemoPathMover& m = addPath(*this, {{Vec3(0, 0, 0), 0.1f}, {Vec3(3, 0, 0), 0.0f}, {Vec3(3, 3, 0), 0.1f}}, -1);
    int onNode = 0;
    // One round takes at least 0.3 s or 15 steps, so 12 steps cannot bring the mover to this node
    // a second time.
    for (int i = 0; i < 12; ++i) {
        steps(1);
        onNode += (offset(m) - Vec3(3.0f, 0.0f, 0.0f)).length() < kTol ? 1 : 0;
    }
    EXPECT_EQ(onNode, 1);
}

TEST_F(MoverTest, APathMoverIsBackInItsEnabledPoseAndPhaseAfterALevelStart) {
    RunnerDemoPathMover& m = addPath(*this, {{Vec3(0, 0, 0), 0.5f}, {Vec3(4, 0, 0), 0.5f}}, -1, false);
    steps(2);
    m.buttonStart();  // a switch starts a fresh run
    // Ten steps are 0.2 s of the 0.5 s leg, which puts the mover at about 4 x 0.4 = 1.6.
    steps(10);
    EXPECT_GT(offset(m).x, 1.0f);
    levelStart();
    EXPECT_FALSE(m.autoStart);
    EXPECT_VEC_NEAR(offset(m), Vec3::zero(), kTol);
    EXPECT_EQ(m.m_CurrentNode, 0);
    EXPECT_EQ(m.getLastNode().m_Position, Vec3(4.0f, 0.0f, 0.0f));
}

// Frames of 0.01 s: a physics step every second frame, so frames fall between steps.
TEST_F(MoverTest, TheInterpolatorBlendsBetweenStepsAndShowsAJumpAtOnce) {
    for (SpriteInterpolation mode : {SpriteInterpolation::Interpolate, SpriteInterpolation::Extrapolate}) {
        // Replacing the world destroys the body and view of the previous pass, so both are created
        // again below.
        world = collision_test::makeWorld();  // the same clock phase for both
        Mover& body = add<Mover>("Body");
        FixedUpdateRenderInterpolator& view = add<FixedUpdateRenderInterpolator>("View");
        view.m_ActualMover = &body.gameObject();
        view.m_SpriteInterpolation = mode;
        world->runFrame(0.02);
        for (int i = 1; i <= 4; ++i) {
            body.transform().setPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});  // as if moved in the step
            world->runFrame(0.02);
        }
        world->runFrame(0.01);  // half a step past the latest (0.4)
        // Halfway through a step, interpolation shows the middle of the last two positions, (0.3 +
        // 0.4)/2 = 0.35. Extrapolation carries the last movement on: 0.4 + 0.1/2 = 0.45.
        const float expected = mode == SpriteInterpolation::Interpolate ? 0.35f : 0.45f;
        EXPECT_NEAR(view.transform().position().x, expected, 1e-4f);

        // A jump from 0.4 to 5 must not be blended, or the view would slide across the gap. Two
        // frames of 0.01 s are enough to include a physics step that picks up the new position.
        body.transform().setPosition({5.0f, 0.0f, 0.0f});  // a teleport
        world->runFrame(0.01);
        world->runFrame(0.01);
        EXPECT_NEAR(view.transform().position().x, 5.0f, 1e-4f);
    }
}

}  // namespace
