#include "game/mechanisms/door_of_dianti.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log_capture.h"
#include "game/world/runner_demo_path_mover.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

// A cabin standing on the floor at x = 10 (its own floor's top at y = 0.2) that rises 8
// units in 0.5 s; the entrance door (left) is open, 3.75 above its shut place, and the exit
// door (right) shut, 3.78 below its open place.
struct Elevator {
    RunnerDemoPathMover* cabin = nullptr;
    DoorOfDianti* door = nullptr;
    qm::GameObject* entrance = nullptr;
    qm::GameObject* exit = nullptr;
    float cabinY() const { return cabin->transform().position().y; }
};

Elevator addElevator(Scene& s) {
    Elevator e;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& cabin = s.world->createObject("Elevator");
    cabin.transform().setPosition({10.0f, 0.0f, 0.0f});
    e.cabin = &cabin.addComponent<RunnerDemoPathMover>();
    e.cabin->m_Nodes = {{{0.0f, 0.0f, 0.0f}, 0.5f}, {{0.0f, 8.0f, 0.0f}, 1.0f}};
    e.cabin->m_StopAfterEndNode = true;
    e.cabin->autoStart = false;
    qm::GameObject& floor = collision_test::addBox(*s.world, {10.0f, 0.1f, 0.0f}, {3.0f, 0.2f, 1.0f}, 0.0f, "Cabin Floor");
    floor.transform().setParent(&cabin.transform());
    e.entrance = &s.world->createObject("Entrance", &cabin.transform());
    e.entrance->transform().setLocalPosition({-1.5f, 5.75f, 0.0f});
    e.exit = &s.world->createObject("Exit", &cabin.transform());
    e.exit->transform().setLocalPosition({1.5f, 2.0f, 0.0f});
    qm::GameObject& door = addVolume(s, "door", {10.0f, 1.2f, 0.0f}, {1.0f, 2.0f, 1.0f});
    door.transform().setParent(&cabin.transform());
    e.door = &door.addComponent<DoorOfDianti>();
    e.door->closedoor = e.entrance;
    e.door->opendoor = e.exit;
    return e;
}

bool characterOn(const Scene& s) { return s.player.controller->enabled(); }

TEST_F(LevelTest, TheElevatorShutsBehindTheGroundedCharacterCarriesItAndHandsItBackAtTheTop) {
    scene = makeScene();
    Scene& s = *scene;
    Elevator e = addElevator(s);
    s.player.controller->deathHeight = -30.0f;  // as the game's character has it
    steps(s, 1);
    qm::LogCapture log;
    // Dropped into the cabin from above: no boarding while airborne. It boards in the
    // physics stage of the step that lands it, and the entrance starts closing in the next.
    placeCharacter(s, 10.0f, 1.9f);
    int airborne = 0;
    while (!s.player.collider->IsGrounded() && airborne < 50) {
        EXPECT_FALSE(e.door->guding) << airborne;
        steps(s, 1);
        ++airborne;
    }
    ASSERT_GT(airborne, 1);
    ASSERT_TRUE(e.door->guding);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "elevator: closing"));
    EXPECT_FALSE(characterOn(s)) << "out of its own physics";
    EXPECT_EQ(&s.player.go->transform().parent()->gameObject(), &e.cabin->gameObject());
    EXPECT_TRUE(s.camera->m_UseFixedUpdate);
    EXPECT_EQ(s.camera->GetFactor(), 10.0f);

    // The entrance needs 9 steps to shut (the gap of 3.75 halves until it is under 0.01).
    int closing = 0;
    while (e.door->close && closing < 50) {
        steps(s, 1);
        ++closing;
    }
    EXPECT_EQ(closing, 9);
    EXPECT_EQ(e.entrance->transform().localPosition(), qm::Vec3(-1.5f, 2.0f, 0.0f));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "elevator: riding"));
    EXPECT_TRUE(e.cabin->autoStart);

    // The ride: the character moves with the cabin.
    const float offset = s.pos().y - e.cabinY();
    int riding = 0;
    while (!e.door->open && riding < 100) {
        steps(s, 1);
        ++riding;
        ASSERT_NEAR(s.pos().y - e.cabinY(), offset, kTol) << riding;
    }
    EXPECT_NEAR(e.cabinY(), 8.0f, kTol);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "elevator: opening"));

    // The exit needs 5 steps to open (until the gap is under 0.2); it starts sliding in the
    // step in which the cabin arrives and asks for it. Then the character is free.
    int opening = 1;
    while (e.door->open && opening < 50) {
        EXPECT_FALSE(characterOn(s));
        steps(s, 1);
        ++opening;
    }
    EXPECT_EQ(opening, 5);
    EXPECT_NEAR(e.exit->transform().localPosition().y, 5.78f, kTol);
    EXPECT_TRUE(characterOn(s));
    EXPECT_FALSE(e.door->guding);
    EXPECT_FALSE(e.door->Guding);
    EXPECT_EQ(s.player.go->transform().parent(), nullptr);
    EXPECT_FALSE(s.camera->m_UseFixedUpdate);
    EXPECT_EQ(s.camera->GetFactor(), 4.0f);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "elevator: done"));

    // It stands on the cabin's floor at the top and walks on from there; the ride is over
    // for as long as the scene runs, level starts included.
    const float top = s.pos().y;
    EXPECT_NEAR(top, 8.0f + 0.2f + 1.0f, 0.02f);
    steps(s, 20);
    EXPECT_NEAR(s.pos().y, top, 0.02f);
    EXPECT_TRUE(s.player.collider->IsGrounded());
    raiseLevelStart();
    EXPECT_FALSE(e.door->getComponent<qm::BoxCollider>()->enabled());
}

TEST_F(LevelTest, StartedAtLevelSixteenOrLaterTheElevatorWaitsAtItsDestinationWithTheExitOpen) {
    for (int levelNum : {15, 16, 30}) {
        SCOPED_TRACE(levelNum);
        scene.reset();
        scene = makeScene(levelNum);
        Scene& s = *scene;
        Elevator e = addElevator(s);
        s.manager.manager->levelNum = levelNum;
        qm::LogCapture log;
        steps(s, 3);
        const bool used = levelNum >= 16;
        EXPECT_EQ(e.door->getComponent<qm::BoxCollider>()->enabled(), !used);
        EXPECT_NEAR(e.cabinY(), used ? 8.0f : 0.0f, kTol);
        EXPECT_NEAR(e.entrance->transform().localPosition().y, used ? 2.0f : 5.75f, kTol);
        EXPECT_NEAR(e.exit->transform().localPosition().y, used ? 5.78f : 2.0f, kTol);
        EXPECT_EQ(log.contains(qm::LogLevel::Info, "elevator: done"), used);
        // Every level start brings the cabin back to where it was set up.
        raiseLevelStart();
        steps(s, 2);
        EXPECT_NEAR(e.cabinY(), used ? 8.0f : 0.0f, kTol);
    }
}

}  // namespace
