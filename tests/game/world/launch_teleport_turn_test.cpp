/*
 * Tests triggers that move the character or the level: launches along an arc, teleports on a
 * button press, paired gates and quarter turns of the world. Helpers create a trigger box with its
 * component configured before it wakes, or a bare transform to serve as a goal. Most tests then
 * put the character or a crate inside the box and run frames so that the physics step delivers the
 * trigger events. A few call the handlers directly to reach the faulty set-ups and their log
 * messages. Pure angle and arc calculations are tested without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../levels/level_test_scene.h"
#include "engine/input/input_devices.h"
#include "engine/log/log_capture.h"
#include "game/input/button_input.h"
#include "game/world/plane_launch_trigger.h"
#include "game/world/plane_teleport_trigger.h"
#include "game/world/teleporter.h"
#include "game/world/world_turn_point.h"
#include "game/world/world_turn_trigger.h"
#include "game/world/world_turner.h"

namespace {

using level_test::kTol;
using level_test::LevelTest;
using level_test::makeScene;
using level_test::Scene;
using qm::Vec3;

// A trigger box of `size` at `at` carrying a T; `configure` runs before it wakes.
template <class T, class Configure>
T& addTrigger(Scene& s, const std::string& name, Vec3 at, Vec3 size, Configure configure) {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = s.world->createObject(name);
    go.transform().setPosition(at);
    qm::BoxCollider& box = go.addComponent<qm::BoxCollider>();
    box.setSize(size);
    box.isTrigger = true;
    T& c = go.addComponent<T>();
    // Runs inside the batch, so the component sees its goal, duration and other fields when it
    // wakes on return.
    configure(c);
    return c;
}

qm::Transform& addPoint(Scene& s, const std::string& name, Vec3 at) {
    // Just a position without a collider, so it cannot set off triggers. The world owns the
    // object, and the returned transform is valid while the scene lives.
    qm::GameObject& go = s.world->createObject(name);
    go.transform().setPosition(at);
    return go.transform();
}

// For tests that call a trigger handler themselves instead of letting a physics step find the
// overlap.
qm::Collider& bodyOf(const Scene& s) { return *s.player.go->getComponent<qm::CapsuleCollider>(); }

TEST(PlaneLaunchArc, StraightWithoutHeightAndFullyRaisedAtHalfTime) {
    const Vec3 from(0, 1, 0), to(10, 3, 0);
    // A quarter of the way: x = 10 x 0.25 = 2.5 and y = 1 + 2 x 0.25 = 1.5. With no height the
    // point stays on the straight line.
    EXPECT_EQ(PlaneLaunchTrigger::ArcPoint(from, to, 0.0f, 0.25f), Vec3(2.5f, 1.5f, 0.0f));
    const Vec3 top = PlaneLaunchTrigger::ArcPoint(from, to, 4.0f, 0.5f);
    EXPECT_NEAR(top.x, 5.0f, 1e-5f);
    // The line's midpoint is at y = (1 + 3)/2 = 2, and the full height of 4 is added there. At the
    // end nothing of the height remains, so y is the goal's 3.
    EXPECT_NEAR(top.y, 2.0f + 4.0f, 1e-5f);
    EXPECT_NEAR(PlaneLaunchTrigger::ArcPoint(from, to, 4.0f, 1.0f).y, 3.0f, 1e-5f);
}

TEST_F(LevelTest, ALaunchCarriesTheCharacterAlongItsArcAndLandsItOnTheGoal) {
    scene = makeScene();
    Scene& s = *scene;
    qm::Transform& goal = addPoint(s, "Goal", {12.0f, 1.0f, 0.0f});
    PlaneLaunchTrigger& launch = addTrigger<PlaneLaunchTrigger>(s, "Launch", {4.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f},
                                                                [&](PlaneLaunchTrigger& l) {
                                                                    l.m_Goal = &goal;
                                                                    l.m_Duration = 1.0f;
                                                                    l.m_LaunchHeight = 3.0f;
                                                                });
    // Read again after the flight, when the count must be 1: a request made along the arc would
    // raise it with the frames.
    const qm::InputDevices& pads = qm::InputDevices::of(*s.world);
    s.frames(1);
    s.player.controller->SpawnAndResetAtPosition({4.0f, 1.0f, 0.0f});  // inside the trigger
    float highest = 0.0f;
    int frames = 0;
    s.frames(2);
    ASSERT_TRUE(launch.m_IsLaunching);
    EXPECT_TRUE(s.player.controller->IsMovementLocked());
    // The limit of 200 frames keeps a launch that never finishes from hanging the test.
    while (launch.m_IsLaunching && frames < 200) {
        s.frames(1);
        highest = std::max(highest, s.pos().y);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_EQ(pads.rumbleRequests(), 1) << "the take-off rumbles once, not along the arc";
    // Start and goal are both at y = 1, so the peak is 1 + 3. The tolerance covers frames that
    // fall on either side of half time.
    EXPECT_NEAR(highest, 1.0f + 3.0f, 0.01f);
    EXPECT_FALSE(s.player.controller->IsMovementLocked());
    // The character is handed back at rest; leftover speed from the arc would carry it off the
    // goal during the 30 frames that follow.
    EXPECT_EQ(s.player.vel(), qm::Vec2(0.0f, 0.0f));
    s.frames(30);
    EXPECT_NEAR(s.pos().x, 12.0f, 0.15f);  // short of the goal by at most a frame of the arc
    EXPECT_NEAR(s.pos().y, 1.0f, 1e-3f);
    EXPECT_TRUE(s.player.collider->IsGrounded());
}

TEST_F(LevelTest, ALaunchOrTeleportWithoutAGoalOnlyLogs) {
    scene = makeScene();
    Scene& s = *scene;
    auto& launch = addTrigger<PlaneLaunchTrigger>(s, "Launch", {4.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, [](auto&) {});
    auto& teleport = addTrigger<PlaneTeleportTrigger>(s, "Door", {8.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, [](auto&) {});
    s.frames(1);
    qm::LogCapture log;
    // The handler is called directly, so the outcome does not depend on where the character
    // stands.
    launch.onTriggerEnter(bodyOf(s));
    EXPECT_FALSE(launch.m_IsLaunching);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "Goal of PlaneLaunchTrigger is not assigned. Can't launch"));
    // Without a fresh press the teleport trigger would not get as far as looking at its goal, so
    // the press is faked for this one call.
    s.player.input->GetButton("TeleportEnter")->m_WasJustPressed = true;
    teleport.onTriggerStay(bodyOf(s));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "Goal of PlaneTeleportTrigger is not assigned. Can't teleport"));
}

TEST_F(LevelTest, ATeleportTriggerNeedsANewPressWhileInside) {
    scene = makeScene();
    Scene& s = *scene;
    qm::Transform& goal = addPoint(s, "Goal", {30.0f, 1.0f, 0.0f});
    addTrigger<PlaneTeleportTrigger>(s, "Door", {8.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f},
                                     [&](PlaneTeleportTrigger& t) { t.m_Goal = &goal; });
    ButtonInput& button = *s.player.input->GetButton("TeleportEnter");
    s.frames(1);
    button.SetOverride(true, true);  // held while walking in
    s.frames(2, 0.02);
    s.player.controller->SpawnAndResetAtPosition({8.0f, 1.0f, 0.0f});
    // Five steps inside with the button held down must do nothing: holding is not a new press.
    s.frames(5, 0.02);
    EXPECT_NEAR(s.pos().x, 8.0f, kTol);
    // Two steps with the button up make the following press count as a new one, which then
    // teleports in its first step.
    button.SetOverride(true, false);
    s.frames(2, 0.02);
    button.SetOverride(true, true);
    s.frames(1, 0.02);
    EXPECT_VEC_NEAR(s.pos(), Vec3(30.0f, 1.0f, 0.0f), kTol);
}

struct Gates {
    Teleporter* a = nullptr;
    Teleporter* b = nullptr;
};

Gates addGates(Scene& s, bool fade) {
    Gates g;
    auto gate = [&](const char* name, float x) -> Teleporter& {
        return addTrigger<Teleporter>(s, name, {x, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, [&](Teleporter& t) {
            // One flag drives both the fade and the camera freeze. With it off, the gates move
            // bodies without touching the camera.
            t.FadeToBlack = fade;
            t.TeleportCamera = fade;
            t.FadeDuration = 0.5f;
            t.TeleportEffect = s.effect;
        });
    };
    g.a = &gate("Gate A", 10.0f);
    g.b = &gate("Gate B", 30.0f);
    // The destinations are linked once both gates exist, since each needs the other. The gates are
    // already awake by then, but no frame runs in between, so neither acts while unlinked.
    g.a->Destination = g.b;
    g.b->Destination = g.a;
    return g;
}

qm::GameObject& addCrate(Scene& s, Vec3 at) {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = s.world->createObject("Crate");
    go.transform().setPosition(at);
    go.addComponent<qm::Rigidbody>().isKinematic = true;
    go.addComponent<qm::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    return go;
}

// Without the ignore rule a crate arriving in B would count as entering it and be sent straight
// back to A, and so on for ever. The receiving gate therefore ignores the arrival until it has
// left. The test follows the crate from A to B, rests it there, takes it out and puts it back in,
// which must send it to A.
TEST_F(LevelTest, ABodyThroughAGateIsNotSentBackUntilItHasLeftTheOtherGate) {
    scene = makeScene();
    Scene& s = *scene;
    Gates g = addGates(s, false);
    s.frames(1, 0.02);
    qm::GameObject& crate = addCrate(s, {10.0f, 1.0f, 0.0f});  // any body, not only the character
    s.frames(1, 0.02);
    EXPECT_VEC_NEAR(crate.transform().position(), Vec3(30.0f, 1.0f, 0.0f), kTol);
    EXPECT_TRUE(g.b->IsIgnoring(crate));
    s.frames(5, 0.02);  // resting inside B
    EXPECT_VEC_NEAR(crate.transform().position(), Vec3(30.0f, 1.0f, 0.0f), kTol);
    // Gate B covers x 29.5 to 30.5, so at 34 the crate is well clear and its ignore entry is
    // dropped.
    crate.transform().setPosition({34.0f, 1.0f, 0.0f});
    s.frames(1, 0.02);
    EXPECT_FALSE(g.b->IsIgnoring(crate));
    crate.transform().setPosition({30.0f, 1.0f, 0.0f});
    s.frames(1, 0.02);
    EXPECT_VEC_NEAR(crate.transform().position(), Vec3(10.0f, 1.0f, 0.0f), kTol);

    g.a->Destination = nullptr;  // a gate without a destination ignores every body
    // The crate arrived in A and is being ignored there. It leaves first, so that its return is a
    // true entry and only the missing destination can explain why it stays.
    crate.transform().setPosition({14.0f, 1.0f, 0.0f});
    s.frames(2, 0.02);
    crate.transform().setPosition({10.0f, 1.0f, 0.0f});
    s.frames(2, 0.02);
    EXPECT_VEC_NEAR(crate.transform().position(), Vec3(10.0f, 1.0f, 0.0f), kTol);
}

TEST_F(LevelTest, AFadingGateFreezesTheCameraForItsFadeTimeAndShowsItsEffectAtBothEnds) {
    scene = makeScene();
    Scene& s = *scene;
    addGates(s, true);
    s.frames(1, 0.02);
    // Counted just before the jump, so the difference is made up of what the teleport spawns.
    const std::size_t before = s.world->objectCount();
    s.player.controller->SpawnAndResetAtPosition({10.0f, 1.0f, 0.0f});
    s.frames(1, 0.02);
    EXPECT_NEAR(s.pos().x, 30.0f, kTol);
    EXPECT_TRUE(s.camera->LockCamera);
    EXPECT_EQ(s.world->objectCount(), before + 2);  // an effect at each gate
    // The 0.5 s fade is 25 steps of 0.02 s. Counting the step that teleported, 25 have now run and
    // the camera is still locked; two more take it past the end.
    s.frames(24, 0.02);
    EXPECT_TRUE(s.camera->LockCamera);
    s.frames(2, 0.02);
    EXPECT_FALSE(s.camera->LockCamera);
}

TEST(WorldTurnAngles, TurnsAreFoldedIntoTheShorterWay) {
    // 270 folds to 270 - 360 = -90 and 181 to -179. Exactly half a turn is equally long both ways,
    // so 180 and -180 keep their sign.
    const std::pair<float, float> cases[] = {{90.0f, 90.0f}, {270.0f, -90.0f}, {-270.0f, 90.0f}, {180.0f, 180.0f},
                                             {-180.0f, -180.0f}, {181.0f, -179.0f}, {0.0f, 0.0f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(WorldTurnPoint::FoldAngle(in), out) << in;
}

struct TurnRig {
    WorldTurner* turner = nullptr;
    WorldTurnPoint* point = nullptr;
    qm::GameObject* platform = nullptr;
};

// The world under a turner with a platform behind the play plane along +z from the turn
// point at x = 10; a quarter turn swings it onto +x.
TurnRig addTurn(Scene& s, float left, float right) {
    TurnRig r;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& world = s.world->createObject("World");
    r.turner = &world.addComponent<WorldTurner>();
    r.platform = &collision_test::addBox(*s.world, {10.0f, -0.5f, 6.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, "Far Platform");
    r.platform->transform().setParent(&world.transform());
    // The point is a child of the world object, so it turns along with the level and has a new
    // heading afterwards.
    qm::GameObject& point = s.world->createObject("Turn Point", &world.transform());
    point.transform().setPosition({10.0f, 1.0f, 0.0f});
    r.point = &point.addComponent<WorldTurnPoint>();
    r.point->m_LeftAngle = left;
    r.point->m_RightAngle = right;
    r.point->m_RotationDuration = 0.5f;
    return r;
}

// The side is the corridor the character stands in: along the point's left-side direction
// (its right turned by m_LeftAngle) or along its right-side one. A point already turned a
// quarter (after a turn) has the play plane's corridor on its other side.
TEST_F(LevelTest, TheSideTheCharacterComesFromPicksTheTurnAndItTakesTheShorterWay) {
    struct Case {
        float left, right, pointHeading, angle;
    };
    // The character stands 2 units to the left of the point. With heading 0 the turn is right
    // minus left: 90, and 270 folded to -90. With heading 90 the same spot belongs to the other
    // side and the difference is reversed: -90, and -270 folded to 90.
    for (const Case c : {Case{0, 90, 0, 90}, Case{0, 270, 0, -90}, Case{0, 90, 90, -90}, Case{0, 270, 90, 90}}) {
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        TurnRig r = addTurn(s, c.left, c.right);
        r.point->transform().setRotation(qm::Quat::euler(0.0f, c.pointHeading, 0.0f));
        s.frames(1);
        s.player.controller->SpawnAndResetAtPosition({8.0f, 1.0f, 0.0f});
        r.point->TryTurning(s.player.go);
        ASSERT_TRUE(r.turner->m_IsRotating);
        // Compares the difference, so the check does not rely on the angle at which the turner
        // starts.
        EXPECT_NEAR(r.turner->m_EndRotationY - r.turner->m_StartRotationY, c.angle, 1e-3f)
            << "left " << c.left << " right " << c.right << " point heading " << c.pointHeading;
    }
}

TEST_F(LevelTest, AWorldTurnSwingsTheLevelRoundThePointWithTheCharacterLocked) {
    scene = makeScene();
    Scene& s = *scene;
    TurnRig r = addTurn(s, 0.0f, 90.0f);
    auto& trigger = addTrigger<WorldTurnTrigger>(s, "Turn Trigger", {10.0f, 1.0f, 0.0f}, {0.5f, 2.0f, 1.0f}, [&](auto& t) {
        t.m_ActualTurnPoint = r.point;
    });
    (void)trigger;
    s.frames(1);
    s.player.controller->SpawnAndResetAtPosition({9.5f, 1.0f, 0.0f});  // inside, from the left
    s.frames(2);
    ASSERT_TRUE(r.turner->m_IsRotating);
    EXPECT_TRUE(s.player.controller->IsMovementLocked());
    // Outlasts the 0.5 s turn, so the checks below see the finished state.
    s.frames(40);
    EXPECT_FALSE(r.turner->m_IsRotating);
    EXPECT_FALSE(s.player.controller->IsMovementLocked());
    // The platform lies 6 units along +z from the point. A quarter turn about y brings that offset
    // to +x, giving 10 + 6 = 16 with its height unchanged.
    EXPECT_VEC_NEAR(r.platform->transform().position(), Vec3(16.0f, -0.5f, 0.0f), 1e-3f);
    // The level turns but the character stays in the play plane at z = 0.
    EXPECT_NEAR(s.pos().z, 0.0f, kTol);
    EXPECT_NEAR(r.turner->m_AxisTransform->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(LevelTest, WorldTurnSetUpFaultsAreLogged) {
    scene = makeScene();
    Scene& s = *scene;
    WorldTurnPoint* lonely = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        lonely = &s.world->createObject("Lonely Point").addComponent<WorldTurnPoint>();
    }
    s.frames(1);
    qm::LogCapture log;
    // Must run before addTurn below, because at this moment the scene has no WorldTurner to find.
    lonely->TryTurning(s.player.go);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error,
                             "Could not find WorldTurner object on WorldTurnPoint script. Cannot turn the world"));
    TurnRig r = addTurn(s, 0.0f, 90.0f);
    r.turner->StartTurning({10.0f, 1.0f, 0.0f}, nullptr, 90.0f, 1.0f);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "No trigger transform given, cannot rotate"));
    EXPECT_FALSE(r.turner->m_IsRotating);
    // With the stored reference cleared and the controller destroyed, the turner has no character
    // left to turn with.
    r.turner->m_Character = nullptr;
    s.world->destroy(*s.player.controller);
    s.frames(1);
    r.turner->StartTurning({10.0f, 1.0f, 0.0f}, &r.point->transform(), 90.0f, 1.0f);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "No reference to character in WorldTurner script. Cannot turn without character"));
}

}  // namespace
