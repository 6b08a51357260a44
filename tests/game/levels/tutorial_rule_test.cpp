#include "game/levels/tutorial_rule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../control/controller_test_scene.h"
#include "engine/animation/animation_state_machine.h"
#include "engine/log/log_capture.h"
#include "engine/physics/box_collider.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/levels/tutorial_point.h"
#include "support/temp_dir.h"

namespace {

using control_test::Rig;

constexpr double kFrame = 1.0 / 60.0;
// Each gesture of the fixture plays for half a second.
constexpr float kGestureLength = 0.5f;

// The rule with its nine hint animators, the subtitle, the cover and a character on a floor,
// play running; texts are "eN" in English and "cN" in Chinese.
struct TutorialTest : control_test::ControllerTest {
    qm::test::TempDir dir;
    qm::SettingsStore store{dir.path() / "settings.json"};
    Rig<GroundedCharacterController> player;
    TutorialRule* rule = nullptr;
    qm::UiText* subtitle = nullptr;
    qm::UiImage* cover = nullptr;

    void SetUp() override {
        world->setSettings(&store);
        control_test::addManager(*world);
        collision_test::addFloor(*world);
        player = control_test::addCharacter(*world, {0.0f, 1.0f, 0.0f});
        qm::World::CreationBatch batch(*world);
        qm::GameObject& go = world->createObject("GameRule");
        rule = &go.addComponent<TutorialRule>();
        rule->m_character = player.controller;
        rule->playerinput = player.input;
        for (int i = 0; i < 14; ++i) {
            rule->eng.push_back("e" + std::to_string(i));
            rule->chi.push_back("c" + std::to_string(i));
        }
        subtitle = &world->createObject("Subtitle").addComponent<qm::UiText>();
        rule->subtitle = subtitle;
        cover = &world->createObject("Cover").addComponent<qm::UiImage>();
        rule->Huan = cover;
        const std::vector<std::string> gestures{"DragLeft", "DragRight", "DragUp", "DragDown", "DragClimb",
                                                "Dragslide", "DragRightClick", "DragRightClick", "Click"};
        for (std::size_t i = 0; i < gestures.size(); ++i) {
            auto& machine = world->createObject("Hint " + std::to_string(i)).addComponent<qm::AnimationStateMachine>();
            machine.transform().setLocalPosition(rule->hide);
            qm::AnimationState idle;
            idle.name = "Idle";
            qm::AnimationState gesture;
            gesture.name = gestures[i];
            gesture.motion.loop = false;
            gesture.motion.length = kGestureLength;
            machine.states = {idle, gesture};
            rule->animators.push_back(&machine);
        }
    }
    void frames(int n) const {
        for (int i = 0; i < n; ++i) world->runFrame(kFrame);
    }
    void seconds(float s) const { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    void move(float x) const { control_test::setMove(*world, {x, 0.0f}); }
    // Runs until hint `s`'s gesture is over and the rule waits for the player.
    void untilWaiting(int s) const {
        for (int i = 0; i < 600 && !(rule->state == s && rule->waitPlayer); ++i) frames(1);
        ASSERT_EQ(rule->state, s);
        ASSERT_TRUE(rule->waitPlayer);
    }
    qm::AnimationStateMachine& animator(int i) const { return *rule->animators[static_cast<std::size_t>(i)].get(); }
};

TEST_F(TutorialTest, OpensWithTheCoverFadingAndTextZeroThenTheFirstGestureWhileThePlayerIsHeld) {
    frames(1);
    EXPECT_FALSE(player.input->enabled());
    EXPECT_FALSE(rule->startTutorial);
    seconds(0.95f);  // a second of real time before the cover fades
    EXPECT_FLOAT_EQ(cover->color.a, 1.0f);
    frames(50);
    EXPECT_NEAR(cover->color.a, 0.5f, 0.05f);  // a hundredth a frame
    frames(55);
    EXPECT_NEAR(cover->color.a, 0.0f, 1e-4f);
    EXPECT_EQ(subtitle->text, "e0");
    EXPECT_FALSE(rule->startTutorial);
    seconds(1.0f);
    EXPECT_TRUE(rule->startTutorial);
    frames(2);
    // Hint 1: animator 0 shown at `temp`, its text, the player still held.
    EXPECT_TRUE(rule->AnimaPlaying);
    EXPECT_EQ(rule->nowIndex, 0u);
    EXPECT_TRUE(animator(0).isPlaying("DragLeft"));
    EXPECT_EQ(animator(0).transform().localPosition(), rule->temp);
    EXPECT_EQ(subtitle->text, "e1");
    EXPECT_FALSE(player.input->enabled());
    // Pushing during the gesture moves nothing.
    move(-1.0f);
    seconds(kGestureLength - 0.1f);
    EXPECT_NEAR(player.pos().x, 0.0f, 1e-3f);
    untilWaiting(1);
    EXPECT_TRUE(player.input->enabled());
    EXPECT_EQ(animator(0).transform().localPosition(), rule->hide);
}

TEST_F(TutorialTest, AMoveCountsOnlyOnceHeldWithoutABreakForLongerThanTheDelay) {
    seconds(3.2f);
    untilWaiting(1);
    // Left for 0.3 s, let go, left again: only the second, unbroken hold counts.
    move(-1.0f);
    seconds(0.3f);
    move(0.0f);
    seconds(0.1f);
    EXPECT_EQ(rule->state, 1);
    move(-1.0f);
    seconds(0.35f);
    EXPECT_EQ(rule->state, 1);
    seconds(0.15f);
    EXPECT_EQ(rule->state, 2);
    EXPECT_FALSE(rule->waitPlayer);
    // The next gesture holds the player again and shows hint 2.
    frames(2);
    EXPECT_TRUE(rule->AnimaPlaying);
    EXPECT_FALSE(player.input->enabled());
    EXPECT_TRUE(animator(1).isPlaying("DragRight"));
    EXPECT_EQ(subtitle->text, "e2");
    // Still pushing left when it ends: it is right that is awaited.
    untilWaiting(2);
    seconds(1.0f);
    EXPECT_EQ(rule->state, 2);
    move(1.0f);
    seconds(0.5f);
    EXPECT_EQ(rule->state, 3);
}

TEST_F(TutorialTest, TriggerPointsMoveTheHintsOnStopThemAndEndThem) {
    seconds(3.2f);
    untilWaiting(1);
    struct Case {
        int point;
        int state;        // the state the point sets
        std::string text;  // the subtitle right after, before a gesture
    };
    // Each point in turn, as the course meets them.
    const std::vector<Case> cases{{1, 5, "e6"}, {2, 6, "e7"}, {3, 0, "e8"}, {4, 7, "e9"},
                                  {5, 0, "e10"}, {6, 8, "e11"}, {7, 0, "e13"}};
    for (const Case& c : cases) {
        rule->setCheckPoint(c.point);
        EXPECT_EQ(rule->state, c.state) << c.point;
        EXPECT_FALSE(rule->waitPlayer) << c.point;
        if (c.state == 0) {
            EXPECT_EQ(subtitle->text, c.text) << c.point;
            seconds(1.0f);
            EXPECT_FALSE(rule->AnimaPlaying) << "no hint plays until the next point, " << c.point;
        } else if (c.state == 8) {
            // The tap hint goes straight on to the drop-through hint once shown.
            frames(2);
            EXPECT_EQ(subtitle->text, c.text);
            untilWaiting(9);
            EXPECT_TRUE(animator(3).isPlaying("DragDown"));
            EXPECT_EQ(rule->nowIndex, 3u);
        } else {
            frames(2);
            EXPECT_EQ(subtitle->text, c.text) << c.point;
            untilWaiting(c.state);
        }
    }
    EXPECT_EQ(rule->state, 0);
    EXPECT_EQ(subtitle->text, "e13");
    // Points outside 1 to 7 change nothing.
    rule->setCheckPoint(9);
    EXPECT_EQ(rule->state, 0);
    EXPECT_EQ(subtitle->text, "e13");
}

TEST_F(TutorialTest, APointReachedWhileAGestureStillPlaysBringsItsOwnHintNext) {
    seconds(3.2f);
    untilWaiting(1);
    rule->setCheckPoint(1);
    frames(2);
    ASSERT_TRUE(rule->AnimaPlaying);
    rule->setCheckPoint(2);  // carried into point 2 while hint 5's gesture plays
    untilWaiting(6);
    EXPECT_TRUE(animator(5).isPlaying("Dragslide"));
    EXPECT_EQ(subtitle->text, "e7");
}

TEST_F(TutorialTest, SubtitlesFollowTheStoredLanguageAndTheLogNamesHintsAndPoints) {
    store.setInt("language", 1);
    qm::LogCapture log;
    seconds(3.2f);
    untilWaiting(1);
    EXPECT_EQ(subtitle->text, "c1");
    rule->setCheckPoint(3);
    EXPECT_EQ(subtitle->text, "c8");
    rule->ToPlayAnimate(12);  // no such hint: logged, nothing shown
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "PlayNum:1"));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "Check:3"));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "PlayNum:12"));
}

TEST_F(TutorialTest, APointFiresOnceAndOnlyForThePlayersBodyFindingTheRuleOnGameRule) {
    TutorialPoint* point = nullptr;
    qm::BoxCollider* box = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        qm::GameObject& go = world->createObject("Point");
        box = &go.addComponent<qm::BoxCollider>();
        box->isTrigger = true;
        point = &go.addComponent<TutorialPoint>();
        point->index = 4;
    }
    frames(1);
    ASSERT_EQ(point->rule.get(), rule);
    qm::BoxCollider& crate = world->createObject("Crate").addComponent<qm::BoxCollider>();
    qm::GameObject& bodyObject = world->createObject("Body");
    bodyObject.setLayer(TutorialPoint::kPlayerLayer);
    qm::BoxCollider& body = bodyObject.addComponent<qm::BoxCollider>();
    point->onTriggerEnter(crate);
    EXPECT_EQ(rule->state, 0);
    EXPECT_TRUE(box->enabled());
    point->onTriggerEnter(body);
    EXPECT_EQ(rule->state, 7);
    EXPECT_FALSE(box->enabled());
}

}  // namespace
