// The sky flights of the level switcher on a small sky built in code: a floor, a cliff whose
// face is at x = 0, and a sky area from y 10 to 18 (8 high) held inside x 6. The character
// carries the wall slide, so it can leave the sky the way it does in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../control/abilities/ability_test_scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/settings/settings_store.h"
#include "game/levels/bool_list_setting.h"
#include "game/levels/final_to_start.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/level_progress.h"
#include "game/mechanisms/fly_always.h"
#include "game/presentation/basic_camera_tracker.h"
#include "level_starts.h"
#include "support/temp_dir.h"

namespace {

using ability_test::Character;
using ability_test::Json;
using qm::Vec2;
using qm::Vec3;

constexpr float kSkyBottom = 10.0f;
constexpr float kSkyTop = 18.0f;
constexpr float kSkyRight = 6.0f;
constexpr float kSkyTol = 1e-4f;

Json skyWallSlide() {
    return ability_test::module("WallSlidingModule", 40, "WallSlide",
                                {{"m_SlideFriction", 17}, {"m_SlideGravity", 20}, {"m_EscapeCornerRaycastDistance", 0.5},
                                 {"m_EscapeVelocity", 30}, {"m_HonorJumpCut", true}});
}

struct SkyFlightTest : ability_test::AbilityTest {
    qm::test::TempDir dir;
    qm::SettingsStore store{dir.path() / "settings.json"};
    Character c;
    qm::Transform* pivot = nullptr;
    BasicCameraTracker* camera = nullptr;
    flyAlways* sky = nullptr;
    qm::GameObject* trail = nullptr;
    InSceneLevelSwitcher* sw = nullptr;
    level_test::LevelStarts* starts = nullptr;
    qm::Transform* entry = nullptr;

    SkyFlightTest() {
        world->setSettings(&store);
        collision_test::addFloor(*world);
        collision_test::addBox(*world, {-0.5f, 15.0f, 0.0f}, {1.0f, 30.0f, 1.0f}, 0.0f, "Cliff");
    }

    // A game started with `levelNum` (-1: a new game, which opens in the sky).
    void make(int levelNum = -1) {
        We::theM->levelNum = levelNum;
        c = ability_test::addCharacter(*world, {3.0f, 1.0f, 0.0f}, {skyWallSlide()});
        qm::World::CreationBatch batch(*world);
        pivot = &world->createObject("Pivot", &c.go->transform()).transform();
        qm::GameObject& cam = world->createObject("Main Camera");
        cam.transform().setPosition({0.0f, 0.0f, -10.0f});
        camera = &cam.addComponent<BasicCameraTracker>();
        camera->m_Target = c.go;

        qm::GameObject& area = world->createObject("Sky");
        sky = &area.addComponent<flyAlways>();
        sky->upPosY = kSkyTop;
        sky->DownPosY = kSkyBottom;
        sky->rightPos = kSkyRight;
        trail = &world->createObject("Trail");
        trail->transform().setPosition({2.0f, 12.0f, 0.0f});
        sky->trail = trail;
        entry = &world->createObject("Entry", &area.transform()).transform();
        entry->setPosition({4.0f, kSkyTop, 0.0f});

        qm::GameObject& root = world->createObject("Game");
        sw = &root.addComponent<InSceneLevelSwitcher>();
        sw->m_Character = c.controller;
        sw->m_Camera = camera;
        sw->anmiTran = pivot;
        sw->flySky = sky;
        sw->skyTarget = entry;
        sw->Zero = &addLevel(root, "Zero", {3.0f, 16.0f, 0.0f}, 1.0f, 0.5f, 9.0f);
        for (int i = 0; i < 3; ++i)
            sw->m_Levels.push_back(&addLevel(root, "Level " + std::to_string(i), {3.0f + 5.0f * i, 1.0f, 0.0f},
                                             2.0f + i, 1.5f, 7.0f));
        starts = &world->createObject("Listener").addComponent<level_test::LevelStarts>();
    }

    InSceneLevel& addLevel(qm::GameObject& root, const std::string& name, Vec3 start, float x, float y, float z) {
        qm::GameObject& go = world->createObject(name, &root.transform());
        InSceneLevel& level = go.addComponent<InSceneLevel>();
        qm::GameObject& point = world->createObject("Start", &go.transform());
        point.transform().setPosition(start);
        level.m_StartPoint = &point.transform();
        level.prevX = x;
        level.prevY = y;
        level.prevZ = z;
        return level;
    }

    Vec3 camPos() const { return camera->transform().position(); }
    // The camera's look at the character in the sky: its root plus the camera's offsets.
    Vec3 skyView() const { return c.go->transform().position() + Vec3(camera->m_XDistance, camera->m_yDistance, 0.0f); }
    bool inputOn() const { return c.input->enabled(); }
    void frames(int n) const { ability_test::step(*world, n); }
    // Frames until `pred` holds (at most 1000); how many ran.
    template <class Pred>
    int framesUntil(Pred pred) const {
        int n = 0;
        while (!pred() && n < 1000) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Falling beside the cliff until the wall slide holds, well inside the sky.
    void slideHigh() {
        c.controller->SetPosition({0.28f, 16.0f, 0.0f});
        c.collider->SetVelocity({0.0f, -5.0f});
        ASSERT_LT(framesUntil([&] { return c.running() == "WallSlide"; }), 20);
    }
};

TEST_F(SkyFlightTest, ANewGameFallsFromTheOpeningStartWithoutControlAndIsSteeredLeftAfterTwoSeconds) {
    make();
    frames(1);
    EXPECT_EQ(sw->m_CurrentIndex, -1);
    EXPECT_EQ(sw->skyMode, 1);
    EXPECT_STREQ(sw->GetSkyFlightName(), "opening");
    EXPECT_TRUE(camera->skyMode);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(starts->count, 1);
    EXPECT_NEAR(c.pos().x, 3.0f, kSkyTol);
    EXPECT_LT(c.pos().y, 16.0f);
    // The opening level's offsets, the camera on the character at its own depth.
    EXPECT_FLOAT_EQ(camera->m_XDistance, 1.0f);
    EXPECT_FLOAT_EQ(camera->m_ZDistance, 9.0f);
    EXPECT_FLOAT_EQ(camera->GetFactor(), 10.0f);
    EXPECT_NEAR(camPos().x, skyView().x, kSkyTol);
    EXPECT_NEAR(camPos().y, skyView().y, kSkyTol);
    EXPECT_FLOAT_EQ(camPos().z, -10.0f);

    // 2 s of game time: 100 steps.
    frames(97);
    EXPECT_FALSE(sw->moveLeft);
    EXPECT_EQ(c.controller->GetInputMovement(), Vec2::zero());
    frames(3);
    EXPECT_TRUE(sw->moveLeft);
    frames(1);
    EXPECT_EQ(c.controller->GetInputMovement(), Vec2(-1.0f, 0.0f));
    EXPECT_EQ(starts->count, 1);
}

TEST_F(SkyFlightTest, ALevelChosenInTheMenuStartsThereWithNoFlight) {
    make(1);
    frames(1);
    EXPECT_EQ(sw->m_CurrentIndex, 1);
    EXPECT_EQ(sw->skyMode, 0);
    EXPECT_STREQ(sw->GetSkyFlightName(), "");
    EXPECT_TRUE(inputOn());
    EXPECT_NEAR(c.pos().x, 8.0f, kSkyTol);
    frames(150);
    EXPECT_FALSE(sw->moveLeft);
}

TEST_F(SkyFlightTest, BelowTheSkysBottomTheCharacterAndTheTrailReappearExactlyTheSkysHeightHigher) {
    make();
    frames(1);
    struct Case {
        float y;
        bool loops;
    };
    for (const Case k : {Case{9.5f, true}, Case{-3.25f, true}, Case{kSkyBottom, false}, Case{12.0f, false}}) {
        SCOPED_TRACE(k.y);
        c.controller->SetPosition({3.0f, k.y, 0.0f});
        const Vec3 trailBefore = trail->transform().position();
        sw->lateUpdate();
        const float rise = k.loops ? kSkyTop - kSkyBottom : 0.0f;
        EXPECT_EQ(c.pos().y, k.y + rise);
        EXPECT_EQ(c.pos().x, 3.0f);
        EXPECT_EQ(trail->transform().position().y, trailBefore.y + rise);
        EXPECT_EQ(trail->transform().position().x, trailBefore.x);
        // The camera follows at once, the character at the same place in the view.
        EXPECT_NEAR(camPos().y, skyView().y, kSkyTol);
    }
}

TEST_F(SkyFlightTest, AtTheSkysRightEdgeTheSteeringStopsAndTheCharacterIsHeldJustInside) {
    make();
    frames(1);
    struct Case {
        float x, expected;
        bool cleared;
    };
    for (const Case k : {Case{kSkyRight, kSkyRight - 0.2f, true}, Case{9.0f, kSkyRight - 0.2f, true},
                         Case{5.9f, 5.9f, false}}) {
        SCOPED_TRACE(k.x);
        c.controller->SetPosition({k.x, 14.0f, 0.0f});
        c.controller->setInputMovement({1.0f, 0.0f});
        sw->lateUpdate();
        EXPECT_FLOAT_EQ(c.pos().x, k.expected);
        EXPECT_FLOAT_EQ(c.pos().y, 14.0f);
        EXPECT_EQ(c.controller->GetInputMovement(), k.cleared ? Vec2::zero() : Vec2(1.0f, 0.0f));
    }
}

TEST_F(SkyFlightTest, AWallSlideAtTheSkysBottomLeavesTheSkyOnlyWhenSlowerThanFortyOne) {
    make();
    frames(1);
    slideHigh();
    struct Case {
        float y, vy;
        bool leaves;
    };
    for (const Case k : {Case{kSkyBottom - 1.0f, -41.0f, false}, Case{kSkyBottom - 1.0f, -40.99f, true},
                         Case{kSkyBottom, -20.0f, true}, Case{kSkyBottom + 0.5f, -20.0f, false},
                         Case{kSkyBottom - 1.0f, -60.0f, false}}) {
        SCOPED_TRACE(::testing::Message() << "y " << k.y << " vy " << k.vy);
        sw->skyMode = 1;
        camera->skyMode = true;
        c.controller->SetPosition({0.28f, k.y, 0.0f});
        c.collider->SetVelocity({0.0f, k.vy});
        ASSERT_EQ(c.running(), "WallSlide");
        sw->update();
        EXPECT_EQ(sw->skyMode, k.leaves ? 2 : 1);
        EXPECT_EQ(camera->skyMode, !k.leaves);
    }
}

TEST_F(SkyFlightTest, AFastSlideLoopsAgainAndASlowOneLandsAndHandsControlBackHalfASecondLater) {
    make();
    frames(1);
    sw->readyMoveLeft();
    frames(1);
    ASSERT_EQ(c.controller->GetInputMovement(), Vec2(-1.0f, 0.0f));
    slideHigh();
    // Too fast at the bottom: up again by the sky's height, still in the sky.
    c.controller->SetPosition({0.28f, kSkyBottom + 0.2f, 0.0f});
    c.collider->SetVelocity({0.0f, -50.0f});
    frames(1);
    EXPECT_EQ(c.running(), "WallSlide");
    EXPECT_EQ(sw->skyMode, 1);
    EXPECT_GT(c.pos().y, kSkyTop - 1.0f);

    // Slow enough: out of the sky, the camera follows again, the slide goes on to the floor.
    c.controller->SetPosition({0.28f, kSkyBottom + 0.2f, 0.0f});
    c.collider->SetVelocity({0.0f, -12.0f});
    frames(1);
    EXPECT_EQ(sw->skyMode, 2);
    EXPECT_FALSE(camera->skyMode);
    EXPECT_LT(c.pos().y, kSkyBottom);
    EXPECT_EQ(c.controller->GetInputMovement(), Vec2(-1.0f, 0.0f));

    // The slide lets go above the floor: walking right, still without control.
    framesUntil([&] { return sw->skyMode == 0; });
    ASSERT_EQ(sw->skyMode, 0);
    EXPECT_EQ(c.running(), "");
    EXPECT_EQ(c.controller->GetInputMovement(), Vec2(1.0f, 0.0f));
    EXPECT_FALSE(inputOn());
    EXPECT_STREQ(sw->GetSkyFlightName(), "opening");
    frames(24);
    EXPECT_FALSE(inputOn());
    frames(2);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(c.controller->GetInputMovement(), Vec2::zero());
    EXPECT_STREQ(sw->GetSkyFlightName(), "");
    // Level 0's offsets, the play rate, the ordinary mode.
    EXPECT_FLOAT_EQ(camera->m_XDistance, 2.0f);
    EXPECT_FLOAT_EQ(camera->m_yDistance, 1.5f);
    EXPECT_FLOAT_EQ(camera->m_ZDistance, 7.0f);
    EXPECT_FLOAT_EQ(camera->GetFactor(), 4.0f);
    EXPECT_EQ(camera->getMode(), 0);
    EXPECT_EQ(sw->m_CurrentIndex, -1);  // until the first respawn point
}

// The ending, with frames of 1/100 s so that the camera's approach runs its full course
// in the 2 s before the teleport.
TEST_F(SkyFlightTest, TheEndingCameraClosesAGrowingShareOfItsWayEachFrameThenTheCharacterIsSentIntoTheSky) {
    make(2);
    frames(20);  // standing at level 2's start
    qm::GameObject& mark = world->createObject("Target");
    mark.transform().setPosition({15.0f, 1.0f, 0.0f});
    camera->transform().setPosition({-2.0f, 9.0f, -10.0f});
    sw->finalTostart(&mark.transform());
    EXPECT_EQ(sw->skyMode, 3);
    EXPECT_STREQ(sw->GetSkyFlightName(), "ending");
    EXPECT_TRUE(camera->skyMode);
    EXPECT_EQ(camera->m_Target.get(), &pivot->gameObject());
    EXPECT_FLOAT_EQ(camera->GetFactor(), 10.0f);
    EXPECT_FLOAT_EQ(sw->jiejin, 0.2f);

    float share = 0.2f;
    int frame = 0;
    for (; frame < 190; ++frame) {
        const Vec3 before = camPos() - skyView();
        world->runFrame(0.01);
        const Vec3 after = camPos() - skyView();
        ASSERT_EQ(sw->skyMode, 3) << frame;
        ASSERT_NEAR(after.x, before.x * (1.0f - share), 1e-3f) << frame;
        ASSERT_NEAR(after.y, before.y * (1.0f - share), 1e-3f) << frame;
        EXPECT_FLOAT_EQ(camPos().z, -10.0f);
        if (share >= 1.0f) break;
        share = share < 1.0f ? share + 0.005f : 1.0f;
        EXPECT_FLOAT_EQ(sw->jiejin, share) << frame;
    }
    EXPECT_NEAR(frame, 160, 1);
    world->runFrame(0.01);
    EXPECT_EQ(sw->jiejin, 1.0f);
    EXPECT_NEAR(camPos().x, skyView().x, 1e-4f);
    EXPECT_NEAR(camPos().y, skyView().y, 1e-4f);

    // 2 s after the start: the teleport to the sky's top, offset from the sky's reference
    // point as the character was from the target; the trail and the camera keep their
    // place relative to it.
    const Vec3 p = c.pos();
    const Vec3 trailBefore = trail->transform().position();
    const Vec3 camBefore = camPos();
    framesUntil([&] { return sw->skyMode != 3; });
    EXPECT_EQ(sw->skyMode, 1);
    EXPECT_TRUE(sw->finishAll);
    EXPECT_EQ(sw->m_CurrentIndex, -1);
    EXPECT_STREQ(sw->GetSkyFlightName(), "ending");
    const Vec3 delta = Vec3(p.x + 4.0f - 15.0f, kSkyTop, 0.0f) - p;
    EXPECT_NEAR(c.pos().x, p.x - 11.0f, 0.05f);
    EXPECT_NEAR(trail->transform().position().x - trailBefore.x, delta.x, 1e-3f);
    EXPECT_NEAR(trail->transform().position().y - trailBefore.y, delta.y, 1e-3f);
    EXPECT_NEAR(camPos().x - camBefore.x, delta.x, 0.05f);
    EXPECT_FALSE(sw->moveLeft);  // a game started from a level: no automatic steering
}

TEST_F(SkyFlightTest, AfterTheEndingTheNextRespawnPointCompletesTheLastLevel) {
    make(2);
    frames(2);
    sw->SetIndex(2);
    We::theM->nowLevel = 2;
    // Without the ending, level 0's respawn point completes nothing.
    sw->SetIndex(0);
    EXPECT_EQ(LevelProgress::CountCompleted(&store), 0);
    sw->SetIndex(2);

    qm::GameObject& mark = world->createObject("Target");
    sw->finalTostart(&mark.transform());
    framesUntil([&] { return sw->finishAll; });
    ASSERT_TRUE(sw->finishAll);
    sw->SetIndex(0);
    std::vector<bool> expected(31, false);
    expected[2] = true;
    EXPECT_EQ(store.getString(LevelProgress::kCompleteLevelKey, ""), BoolListSetting::Format(expected));
    EXPECT_EQ(store.getInt(LevelProgress::kNowLevelKey, -1), 0);
}

TEST_F(SkyFlightTest, TheEndingTriggerStartsTheEndingOnceAndOnlyForThePlayersBody) {
    make(0);
    frames(2);
    qm::GameObject* end = nullptr;
    finalToStart* trigger = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        end = &world->createObject("End");
        end->transform().setPosition({8.0f, 1.0f, 0.0f});
        qm::BoxCollider& box = end->addComponent<qm::BoxCollider>();
        box.setSize({1.0f, 4.0f, 2.0f});
        box.isTrigger = true;
        trigger = &end->addComponent<finalToStart>();
        trigger->mubiao = &end->transform();
    }
    // Another moving body passes through unnoticed.
    {
        qm::World::CreationBatch batch(*world);
        qm::GameObject& crate = world->createObject("Crate");
        crate.transform().setPosition({8.0f, 1.0f, 0.0f});
        crate.addComponent<qm::Rigidbody>().isKinematic = true;
        crate.addComponent<qm::BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
    }
    frames(2);
    EXPECT_EQ(sw->skyMode, 0);
    c.controller->SetPosition({8.0f, 1.0f, 0.0f});
    frames(2);
    EXPECT_EQ(sw->skyMode, 3);
    EXPECT_EQ(sw->thd.get(), &end->transform());
    EXPECT_FALSE(end->getComponent<qm::BoxCollider>()->enabled());
}

}  // namespace

namespace {

TEST_F(SkyFlightTest, ADeathDuringTheFlightIsIgnoredAndOneAfterItBeforeAnyRespawnPointRestartsTheFirstLevel) {
    make();
    frames(1);
    sw->Die("test", nullptr);
    EXPECT_FALSE(sw->IsRespawning());
    // Landed and in control, but short of the first respawn point.
    sw->skyMode = 0;
    sw->lastDo();
    c.controller->SetPosition({9.0f, 1.0f, 0.0f});
    ASSERT_EQ(sw->m_CurrentIndex, -1);
    sw->Die("test", nullptr);
    EXPECT_TRUE(sw->IsRespawning());
    framesUntil([&] { return !sw->IsRespawning(); });
    EXPECT_FALSE(sw->IsRespawning());
    EXPECT_EQ(sw->m_CurrentIndex, 0);
    EXPECT_NEAR(c.pos().x, 3.0f, kSkyTol);
    EXPECT_NEAR(c.pos().y, 1.0f, kSkyTol);

    // The ending under way, its level still current: a fall off the world's end kills no one.
    qm::GameObject& mark = world->createObject("Target");
    sw->finalTostart(&mark.transform());
    ASSERT_EQ(sw->m_CurrentIndex, 0);
    sw->Die("test", nullptr);
    EXPECT_FALSE(sw->IsRespawning());
}

}  // namespace
