/*
 * Drives the level switcher in a miniature scene and checks what reaches the store, the log, the
 * camera, the markers and the character. The first tests cover progress, where reaching a respawn
 * point may mark one entry in a stored list of flags. The others cover start-up, the death and
 * respawn sequence with its callers, and a tour that photographs levels. Tests that act on the
 * switcher run one frame first so that start-up is over, and log captures open after that frame.
 */
#include "game/levels/in_scene_level_switcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_devices.h"
#include "engine/log/log_capture.h"
#include "game/levels/bool_list_setting.h"
#include "game/levels/level_start_subscription.h"
#include "game/levels/level_transition.h"
#include "game/levels/respawn_point_setter.h"
#include "game/levels/screenshot_taker.h"
#include "level_starts.h"
#include "level_test_scene.h"

namespace {

using level_test::addLevelStarts;
using level_test::LevelStarts;
using level_test::LevelTest;
using level_test::makeScene;
using level_test::Scene;
using level_test::kTol;

// Info lines that start with `prefix`.
int linesStarting(const qm::LogCapture& log, const std::string& prefix) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.level == qm::LogLevel::Info && l.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

// Runs frames while `pred` holds (at most 1000) and returns how many ran.
template <class Pred>
int framesWhile(const Scene& s, Pred pred, double dt = 1.0 / 60.0) {
    int n = 0;
    // The limit ends the loop when the condition never changes; the caller then gets 1000 instead
    // of the exact count it expects.
    while (pred() && n < 1000) {
        s.frames(1, dt);
        ++n;
    }
    return n;
}

// The default text tells a list that was never written apart from one stored as empty.
std::string stored(const Scene& s) { return s.store.getString("CompleteLevel", "<absent>"); }

// Goes through the shared formatter, so the expectations hold no list syntax of their own. Entries
// must lie below size: listText(31, {0}) is 31 flags with only the first one true.
std::string listText(int size, std::initializer_list<int> trueEntries) {
    std::vector<bool> list(static_cast<std::size_t>(size), false);
    for (int i : trueEntries) list[static_cast<std::size_t>(i)] = true;
    return BoolListSetting::Format(list);
}

// The rule returns the list entry to mark, or -1 for none. Ordinary play marks the last reached
// level when the new index is exactly one higher: index 1 after level 0 gives 0, while 5 after 2
// gives -1. With the ending flag set, the last of the 31 levels is marked whatever the new index,
// but only if level 30 was the last one reached.
TEST(LevelProgressRule, WhichEntryAReachedRespawnPointMarks) {
    struct Case {
        int index, nowLevel;
        bool finishAll;
        int entry;
        const char* what;
    };
    const Case cases[] = {
        {0, -1, false, -1, "first ever run, level 0"},
        {1, 0, false, 0, "the next level completes the last reached one"},
        {1, 1, false, -1, "the same level twice"},
        {5, 2, false, -1, "jumping ahead"},
        {2, 3, false, -1, "going back"},
        {0, 30, true, 30, "after the ending, even at level 0"},
        {5, 30, true, 30, "after the ending, any respawn point"},
        {5, 29, true, -1, "ending flag but another level last reached"},
        {0, -1, true, -1, "level 0 never completes a level -1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InSceneLevelSwitcher::CompletionEntry(c.index, c.nowLevel, 31, c.finishAll), c.entry) << c.what;
}

TEST_F(LevelTest, TheFirstRunStoresTheReachedLevelAndCompletesALevelOnlyOnTheNextOne) {
    scene = makeScene();
    Scene& s = *scene;
    s.frames(1);
    qm::LogCapture log;
    ASSERT_EQ(s.manager.manager->nowLevel, -1);
    // Index 0 does follow the initial -1, yet -1 is no level to complete: the reached level is
    // stored and the list stays unwritten.
    s.switcher->SetIndex(0);
    EXPECT_EQ(s.store.getInt("nowlevel", -99), 0);
    EXPECT_EQ(stored(s), "<absent>");
    EXPECT_FALSE(s.sound->isPlaying()) << "level 0 was already current";
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "SetIndex: 0"));

    s.switcher->SetIndex(1);
    EXPECT_EQ(s.switcher->m_CurrentIndex, 1);
    EXPECT_EQ(s.manager.manager->nowLevel, 1);
    // Index 1 follows level 0, so entry 0 is marked and not entry 1, which has to wait for the
    // next level.
    EXPECT_EQ(stored(s), listText(31, {0}));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "checkAchievement:1"));
    EXPECT_TRUE(s.sound->isPlaying());
    EXPECT_EQ(s.checkpoints[0]->sprite->glowColor, qm::Color(0, 0, 0, 1));
    EXPECT_EQ(s.checkpoints[2]->sprite->glowColor, qm::Color(0, 0, 0, 1));

    s.sound->stop();
    const int checks = linesStarting(log, "checkAchievement:1");
    s.switcher->SetIndex(1);  // the same respawn point again
    EXPECT_FALSE(s.sound->isPlaying());
    EXPECT_EQ(linesStarting(log, "checkAchievement:1"), checks);
    EXPECT_EQ(stored(s), listText(31, {0}));
}

TEST_F(LevelTest, AJumpAheadMarksNothingAndTheEndingMarksTheLastLevel) {
    scene = makeScene();
    Scene& s = *scene;
    s.frames(1);
    s.manager.manager->nowLevel = 0;
    s.switcher->SetIndex(2);  // through a level transition, say
    EXPECT_EQ(stored(s), "<absent>");
    EXPECT_EQ(s.store.getInt("nowlevel", -99), 2);

    s.switcher->finishAll = true;  // the ending teleport happened with the last level reached
    // Three levels make index 2 the last one. It was also the last reached, so with the flag set
    // even index 0 marks entry 2, and the reached level falls back to 0.
    s.switcher->SetIndex(0);
    EXPECT_EQ(stored(s), listText(31, {2}));
    EXPECT_EQ(s.manager.manager->nowLevel, 0);
}

TEST_F(LevelTest, AStoredListThatIsShortLongOrMalformedKeepsEveryEntryThatParses) {
    struct Case {
        const char* text;
        std::string expected;  // after completing level 1 (entry 1)
    };
    // Each text is stored first, then entry 1 is completed and the list written back. In the third
    // text the pieces are true, false, junk, empty, true: entries 0 and 4 survive, the two
    // unreadable ones count as false, and entry 1 comes from the new completion.
    const Case cases[] = {
        {"True|False", listText(31, {0, 1})},                  // short: grows to 31
        {"", listText(31, {1})},                               // empty text: one unreadable entry
        {"TRUE|false|maybe||true", listText(31, {0, 1, 4})},   // case, junk and empty pieces
        {"True|True|True|True|True|True|True|True|True|True|True|True|True|True|True|True|True|True|True|True|"
         "True|True|True|True|True|True|True|True|True|True|True|True|False",
         listText(33, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                       16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31})},  // long: kept whole
    };
    for (const Case& c : cases) {
        // The old scene has to go first: assignment alone would build the new world while the old
        // one still lived, with both sharing the global references.
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        s.store.setString("CompleteLevel", c.text);
        s.frames(1);
        s.manager.manager->nowLevel = 1;
        s.switcher->SetIndex(2);
        EXPECT_EQ(stored(s), c.expected) << "stored \"" << c.text << "\"";
    }
}

TEST_F(LevelTest, RespawnPointsAndTransitionsCallIntoTheSwitcher) {
    scene = makeScene();
    Scene& s = *scene;
    s.frames(1);
    qm::World& w = *s.world;
    RespawnPointSetter* point = nullptr;
    LevelTransition* transition = nullptr;
    {
        qm::World::CreationBatch batch(w);
        qm::GameObject& a = w.createObject("Respawn Point");
        point = &a.addComponent<RespawnPointSetter>();
        point->m_Index = 1;
        point->ck = s.checkpoints[1];
        transition = &w.createObject("Transition").addComponent<LevelTransition>();
        transition->m_Index = 2;
    }
    qm::Collider* body = s.player.go->getComponent<qm::CapsuleCollider>();
    point->onTriggerEnter(*body);
    EXPECT_EQ(s.switcher->m_CurrentIndex, 1);
    EXPECT_EQ(s.checkpoints[1]->sprite->glowColor, qm::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    qm::LogCapture log;
    transition->onTriggerEnter(*body);
    EXPECT_EQ(s.switcher->m_CurrentIndex, 2);
    EXPECT_TRUE(s.switcher->IsRespawning());
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: transition: Transition"));
}

TEST_F(LevelTest, StartUpPlacesTheCharacterAtTheChosenLevelAndCentresTheCamera) {
    scene = makeScene(2);
    Scene& s = *scene;
    // Added before the first frame, so the subscription is in place when start-up announces its
    // level.
    LevelStarts& starts = addLevelStarts(*s.world);
    s.frames(1);
    EXPECT_EQ(s.switcher->m_CurrentIndex, 2);
    EXPECT_VEC_NEAR(s.pos(), Scene::startOf(2), kTol);
    EXPECT_EQ(starts.count, 1);
    EXPECT_FLOAT_EQ(s.camera->m_XDistance, 4.0f);  // level 2's offsets
    EXPECT_FLOAT_EQ(s.camera->m_ZDistance, 8.0f);
    EXPECT_FLOAT_EQ(s.camera->GetFactor(), 4.0f);
    // The markers are coloured before the chosen level becomes current.
    EXPECT_EQ(s.checkpoints[1]->sprite->glowColor, qm::Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(s.checkpoints[0]->sprite->glowBrightness, 2.5f);
}

TEST_F(LevelTest, StartUpDoesNothingWithoutAGameManager) {
    scene = makeScene(1);
    Scene& s = *scene;
    // Cleared after building but before the first frame, so start-up finds no manager. Level 1
    // would have put the character at x = 20; it stays at 7 and the index at 0.
    We::theM = nullptr;
    s.player.go->transform().setPosition({7.0f, 1.0f, 0.0f});
    s.frames(1);
    EXPECT_EQ(s.switcher->m_CurrentIndex, 0);
    EXPECT_NEAR(s.pos().x, 7.0f, kTol);
}

// Frames of 1/60 s under time scale 0: the sequence runs on real time and frames alone.
TEST_F(LevelTest, TheRespawnSequenceRunsInOrderOnRealTimeEvenWhilePaused) {
    scene = makeScene(1);
    Scene& s = *scene;
    LevelStarts& starts = addLevelStarts(*s.world);
    s.frames(1);
    // Away from level 1's start at x = 20, so that the return there can be seen and the effect
    // copy has a place of its own.
    s.player.controller->SetPosition({25.0f, 1.0f, 0.0f});
    s.world->time().setTimeScale(0.0f);
    const qm::InputDevices& pads = qm::InputDevices::of(*s.world);
    qm::LogCapture log;
    s.switcher->Die("hazard", &s.curtain->transform().gameObject());

    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: hazard: Curtain"));
    EXPECT_TRUE(s.switcher->IsRespawning());
    EXPECT_FALSE(s.manager.manager->inGame);
    EXPECT_TRUE(s.camera->LockCamera);
    EXPECT_FALSE(s.player.go->activeSelf());
    EXPECT_FALSE(s.guard->IsCollisionActive());
    qm::GameObject* copy = s.world->findByName("Death Effect");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_VEC_NEAR(copy->transform().position(), qm::Vec3(25.0f, 1.0f, 0.0f), kTol);

    s.switcher->Respawn();  // a second death while one runs is ignored
    s.switcher->Die("trigger", nullptr);
    EXPECT_EQ(linesStarting(log, "death: "), 1);
    EXPECT_EQ(pads.rumbleRequests(), 1) << "one rumble for the death, none for the ignored ones";

    // 2 s, then the curtain rises in 100 frames, its first step in the frame it appears.
    EXPECT_EQ(framesWhile(s, [&] { return !s.curtain->activeSelf(); }), 120);
    EXPECT_NEAR(s.curtainAlpha(), 0.01f, 1e-6f);
    // The frame that showed the curtain already made the first step, so it is added to the 99
    // counted here. The bound stays below 1 to leave room for float rounding.
    EXPECT_EQ(1 + framesWhile(s, [&] { return s.curtainAlpha() < 0.999f; }), 100);
    EXPECT_FALSE(s.player.go->activeSelf());
    EXPECT_EQ(starts.count, 1);

    // 2 s behind the opaque curtain (counted from the frame after its last step).
    EXPECT_EQ(framesWhile(s, [&] { return !s.player.go->activeSelf(); }), 121);
    EXPECT_TRUE(s.guard->IsCollisionActive());
    EXPECT_VEC_NEAR(s.pos(), Scene::startOf(1), kTol);
    EXPECT_EQ(starts.count, 2);
    EXPECT_FALSE(s.camera->LockCamera);
    EXPECT_NEAR(s.camera->transform().position().x, Scene::startOf(1).x, kTol);
    EXPECT_FALSE(s.manager.manager->inGame);

    s.frames(59);  // 1 s, then the fade-out: 100 waits of 0.01 s, at least one frame each
    EXPECT_NEAR(s.curtainAlpha(), 1.0f, 1e-3f);
    // A wait can end only on a frame, and a frame of 1/60 s is longer than 0.01 s. The 100 waits
    // therefore take at least 100 frames, not the 60 that one second would give.
    EXPECT_GE(framesWhile(s, [&] { return s.switcher->IsRespawning(); }), 100);
    EXPECT_FALSE(s.curtain->activeSelf());
    EXPECT_TRUE(s.manager.manager->inGame);
    EXPECT_FALSE(s.switcher->IsRespawning());
}

TEST_F(LevelTest, TheCurtainFadesInOverAHundredFramesAtAnyFrameRate) {
    for (double dt : {1.0 / 30.0, 1.0 / 144.0}) {
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        s.frames(1, dt);
        s.switcher->Respawn();
        framesWhile(s, [&] { return !s.curtain->activeSelf(); }, dt);
        EXPECT_EQ(1 + framesWhile(s, [&] { return s.curtainAlpha() < 0.999f; }, dt), 100) << "frame time " << dt;
    }
}

TEST_F(LevelTest, ADeathDuringASkyFlightIsIgnored) {
    scene = makeScene();
    Scene& s = *scene;
    s.frames(1);
    s.switcher->m_CurrentIndex = -1;  // a sky flight
    s.switcher->skyMode = 1;
    qm::LogCapture log;
    s.switcher->Die("fall", s.player.go);
    EXPECT_FALSE(s.switcher->IsRespawning());
    EXPECT_TRUE(s.player.go->activeSelf());
    EXPECT_EQ(linesStarting(log, "death: "), 0);
}

TEST_F(LevelTest, AFatalLandingAndAParticleHitReachTheSwitcher) {
    scene = makeScene();
    Scene& s = *scene;
    s.player.controller->deathHeight = -30.0f;
    s.frames(1);
    // From 20 down to the standing height of 1 takes about 0.42 s at the starting speed of 45, so
    // the 60 steps of 0.02 s, 1.2 s in all, leave ample room.
    s.player.controller->SetPosition({0.0f, 20.0f, 0.0f});
    s.player.collider->SetVelocity({0.0f, -45.0f});
    qm::LogCapture log;
    for (int i = 0; i < 60 && !s.switcher->IsRespawning(); ++i) s.frames(1, 0.02);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: fall: Player"));

    scene.reset();
    scene = makeScene();
    Scene& t = *scene;
    t.frames(1);
    t.player.solver->onParticleCollision(*t.curtain);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: particle: Curtain"));
    EXPECT_TRUE(t.switcher->IsRespawning());
}

TEST_F(LevelTest, GetFindsTheSwitcherOfItsOwnWorld) {
    scene = makeScene();
    EXPECT_EQ(InSceneLevelSwitcher::Get(*scene->world), scene->switcher);
    auto other = collision_test::makeWorld();
    EXPECT_EQ(InSceneLevelSwitcher::Get(*other), nullptr);
    // Asked again because a miss in another world must not change the answer for the first while
    // both are alive.
    EXPECT_EQ(InSceneLevelSwitcher::Get(*scene->world), scene->switcher);
}

}  // namespace

namespace {

// Records the current level at each screenshot request, so the list shows the order of the tour
// and that each level was current when its picture was taken. The switcher pointer must be set
// before the first request, since it is used without a check.
struct Camera : qm::Component, ScreenshotTaker {
    QM_COMPONENT(Camera)
public:
    std::vector<int> levels;
    InSceneLevelSwitcher* switcher = nullptr;
    void TakeScreenshot() override { levels.push_back(switcher->m_CurrentIndex); }
};

TEST_F(LevelTest, TheLevelTourStartsLevelsElevenToTwentyNineAndPhotographsEach) {
    scene = makeScene();
    Scene& s = *scene;
    Camera* camera = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        for (int i = 3; i < 30; ++i) {  // 30 levels, all starting at level 0's start
            qm::GameObject& go = s.world->createObject("Extra Level " + std::to_string(i));
            InSceneLevel& level = go.addComponent<InSceneLevel>();
            level.m_StartPoint = s.levels[0]->m_StartPoint;
            s.switcher->m_Levels.push_back(&level);
        }
        camera = &s.switcher->gameObject().addComponent<Camera>();
        camera->switcher = s.switcher;
    }
    s.frames(1);
    s.switcher->xunhuanJie();
    // This makes 695 frames of 0.1 s: 10 for the lead-in, 35 for each of the 19 levels from 11 to
    // 29, and 20 spare. The exact comparison below also rules out an extra or repeated picture in
    // that time.
    s.frames(10 + 19 * 35 + 20, 0.1);  // 1 s, then 3.5 s a level
    std::vector<int> expected;
    for (int n = 11; n <= 29; ++n) expected.push_back(n);
    EXPECT_EQ(camera->levels, expected);
}

}  // namespace
