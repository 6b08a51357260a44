/*
 * Runs the level's hazards in a full scene with a player and checks when they kill: deadly bodies,
 * pit triggers, timed laser lines and crushing. Helpers add one hazard to the scene, then the
 * tests place the character or set flags and advance the scene in steps of 0.02 s. A death shows
 * up as the switcher respawning, along with a log line that names the cause. Because a respawn in
 * progress would hide a second death, the harmless cases come before the deadly one within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../levels/level_test_scene.h"
#include "engine/log/log_capture.h"
#include "game/world/death_collision.h"
#include "game/world/death_line.h"
#include "game/world/death_trigger.h"
#include "game/world/on_squish_respawner.h"

namespace {

using level_test::kTol;
using level_test::LevelTest;
using level_test::makeScene;
using level_test::Scene;

// A block on the floor at x = 4 whose top is y = 0.5; the character stands on it centred
// at y = 1.5.
DeathCollision& addHazardBlock(Scene& s) {
    // The batch stays open until the function returns, so the box and its DeathCollision are both
    // in place before they wake.
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& block = collision_test::addBoxBelow(*s.world, {4.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 1.0f}, "Spikes");
    return block.addComponent<DeathCollision>();
}

qm::GameObject& addBody(Scene& s, qm::Vec3 at, const std::string& name) {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = s.world->createObject(name);
    go.transform().setPosition(at);
    // Kinematic, so gravity does not pull the body away from where the test puts it.
    go.addComponent<qm::Rigidbody>().isKinematic = true;
    go.addComponent<qm::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    return go;
}

void standOn(Scene& s, float x, float y) { s.player.controller->SpawnAndResetAtPosition({x, y, 0.0f}); }

TEST_F(LevelTest, StandingOnADeadlyBodyKillsAndOnlyWhileItIsOpen) {
    scene = makeScene();
    Scene& s = *scene;
    DeathCollision& spikes = addHazardBlock(s);
    // Closed before the first frame, so that the landing itself cannot kill.
    spikes.openCollision = false;
    s.frames(1);
    standOn(s, 4.0f, 1.5f);
    qm::LogCapture log;
    s.frames(20, 0.02);
    EXPECT_FALSE(s.switcher->IsRespawning()) << "harmless while closed";
    EXPECT_TRUE(s.player.collider->IsGrounded());

    spikes.openCollision = true;  // switched while the character stands there
    // One step is enough, which shows that the hazard reacts to a contact already in progress and
    // not just to its beginning.
    s.frames(1, 0.02);
    EXPECT_TRUE(s.switcher->IsRespawning());
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "Death triggered by: Spikes"));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: hazard: Spikes"));
}

TEST_F(LevelTest, ContactHazardsIgnoreOtherBodiesAndACharacterWhoseCollisionsAreOff) {
    scene = makeScene();
    Scene& s = *scene;
    addHazardBlock(s);
    qm::GameObject* trigger = nullptr;
    {
        // The inner scope ends the batch before the next frame, so the trigger is awake when
        // bodies are put into it.
        qm::World::CreationBatch batch(*s.world);
        trigger = &s.world->createObject("Pit");
        trigger->transform().setPosition({12.0f, 1.0f, 0.0f});
        trigger->addComponent<qm::BoxCollider>().setSize({2.0f, 2.0f, 2.0f});
        trigger->getComponent<qm::BoxCollider>()->isTrigger = true;
        trigger->addComponent<DeathTrigger>();
    }
    s.frames(1);
    qm::LogCapture log;
    // The block's top is y = 0.5 and the crate's half height is 0.25, so a centre at 0.75 rests
    // exactly on it.
    addBody(s, {4.0f, 0.75f, 0.0f}, "Crate");   // resting on the spikes
    addBody(s, {12.0f, 1.0f, 0.0f}, "Crate 2");  // inside the pit
    s.frames(3, 0.02);
    EXPECT_FALSE(s.switcher->IsRespawning());
    EXPECT_FALSE(log.containsPrefix(qm::LogLevel::Info, "Death triggered by"));
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "dead")) << "the trigger logs every entering body";

    // With collisions off the character visits both hazards, the pit and then the spikes, and must
    // survive both.
    s.player.collider->ToggleCollisionsActive();  // off
    standOn(s, 12.0f, 1.0f);
    s.frames(3, 0.02);
    standOn(s, 4.0f, 1.5f);
    s.frames(3, 0.02);
    EXPECT_FALSE(s.switcher->IsRespawning());

    s.player.collider->ToggleCollisionsActive();  // on again
    // The character still stands on the spikes when its collisions come back. Moving it away
    // before any frame runs keeps the spikes from killing it first, which would replace the pit's
    // death line checked below. It also makes the next placement a new entry into the pit.
    standOn(s, 20.0f, 1.0f);
    s.frames(2, 0.02);
    standOn(s, 12.0f, 1.0f);
    s.frames(1, 0.02);
    EXPECT_TRUE(s.switcher->IsRespawning());
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: trigger: Pit"));
}

struct LineRig {
    DeathLine* line = nullptr;
    DeathCollision* hazard = nullptr;
    qm::SpriteGlow* glow = nullptr;
};

LineRig addLine(Scene& s, float waitTime, int stage, bool autoStart = true) {
    LineRig r;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = collision_test::addBox(*s.world, {30.0f, 3.0f, 0.0f}, {0.2f, 4.0f, 1.0f}, 0.0f, "Laser");
    r.hazard = &go.addComponent<DeathCollision>();
    r.glow = &go.addComponent<qm::SpriteGlow>();
    // Green and blue start at zero, and the fade raises and lowers just these two. Red and alpha
    // are given distinct values so that the tests can see that they are left alone.
    r.glow->glowColor = qm::Color(0.9f, 0.0f, 0.0f, 0.7f);
    r.line = &go.addComponent<DeathLine>();
    r.line->sprite = r.glow;
    r.line->deadC = r.hazard;
    r.line->waitTime = waitTime;
    r.line->stage = stage;
    r.line->autoStart = autoStart;
    return r;
}

// Entry i of both vectors is recorded after step i + 1, so index 5 means step 6. One cycle is 6
// steps deadly at rest, 25 fading in, 6 harmless at rest and 25 fading out, though the line is
// already deadly while it fades out. That makes 62 steps, and 140 samples cover two full cycles.
TEST_F(LevelTest, ADeathLineRestsDeadlyFadesInRestsHarmlessAndFadesOut) {
    scene = makeScene();
    Scene& s = *scene;
    LineRig r = addLine(s, 0.1f, 0);  // 0.1 s = 5 steps of rest
    std::vector<bool> deadly;
    std::vector<float> glow;
    for (int i = 0; i < 140; ++i) {
        s.frames(1, 0.02);
        deadly.push_back(r.hazard->openCollision);
        glow.push_back(r.glow->glowColor.b);
        EXPECT_EQ(r.glow->glowColor.g, r.glow->glowColor.b);
        EXPECT_EQ(r.glow->glowColor.r, 0.9f);
        EXPECT_EQ(r.glow->glowColor.a, 0.7f);
    }
    // Step 6 (0.12 s) is the first past the 0.1 s rest: harmless from there.
    EXPECT_TRUE(deadly[4]);
    EXPECT_FALSE(deadly[5]);
    // Harmless for the 25-step fade-in and the rest after it, then deadly again.
    int harmless = 0;
    // Counts the unbroken harmless run from index 5: 25 fade steps and 6 of rest, since a 0.1 s
    // rest is passed only in its sixth step.
    for (std::size_t i = 5; i < deadly.size() && !deadly[i]; ++i) ++harmless;
    EXPECT_EQ(harmless, 25 + 6);
    EXPECT_FLOAT_EQ(*std::max_element(glow.begin(), glow.end()), 0.25f);
    EXPECT_NEAR(glow[5 + 25], 0.25f, 1e-6f);  // 25 fade-in steps after the switch reach the top
    EXPECT_LT(glow[5 + 24], 0.25f);
    // Index 5 + 31 = 36, where the fade-out starts. The glow is back at zero at index 61.
    const std::size_t back = 5 + static_cast<std::size_t>(harmless);  // deadly again
    EXPECT_NEAR(glow[back + 25], 0.0f, 1e-6f);  // and 25 steps down again
    EXPECT_GT(glow[back + 24], 0.0f);
    // Then the deadly rest and the next cycle, 62 steps after the first.
    EXPECT_TRUE(deadly[5 + 61]);
    EXPECT_FALSE(deadly[5 + 62]);
}

TEST_F(LevelTest, ADeathLineThatIsNotStartedOrHasNoValidStageKeepsItsState) {
    for (auto [autoStart, stage] : {std::pair{false, 0}, std::pair{true, 4}}) {
        // Assignment alone would build the new scene while the old one still exists, so the old
        // one is destroyed first.
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        LineRig r = addLine(s, 0.05f, stage, autoStart);
        r.hazard->openCollision = true;
        // 60 steps are 1.2 s, far longer than the 0.05 s rest, so a running line would have begun
        // to change well before the checks.
        s.frames(60, 0.02);
        EXPECT_TRUE(r.hazard->openCollision);
        EXPECT_EQ(r.glow->glowColor, qm::Color(0.9f, 0.0f, 0.0f, 0.7f));
        EXPECT_EQ(r.line->stage, stage);
    }
}

// The guard is switched off as a component so the test sets its flags by hand.
OnSquishRespawner& addSquishWatcher(Scene& s, float squishTime) {
    s.guard->setEnabled(false);
    // Both fields are set while the batch is open, before the watcher wakes.
    qm::World::CreationBatch batch(*s.world);
    OnSquishRespawner& w = s.world->createObject("Squish Watcher").addComponent<OnSquishRespawner>();
    w.m_VolumePreserver = s.guard;
    w.m_SquishTime = squishTime;
    return w;
}

TEST_F(LevelTest, ACrushKillsInTheFirstStepBeyondTheSquishTimeNotAtExactlyIt) {
    scene = makeScene();
    Scene& s = *scene;
    addSquishWatcher(s, 0.1f);
    s.frames(1, 0.02);
    qm::LogCapture log;
    s.guard->setSquished(true);
    // The clock starts at the first crushed step, so five steps measure 4 x 0.02 = 0.08 s. Had the
    // break not reset it, the six steps that follow would carry it past 0.1 s and kill too early.
    s.frames(5, 0.02);  // crushed for 0.08 s, then a break
    s.guard->setSquished(false);
    s.frames(1, 0.02);
    s.guard->setSquished(true);
    s.frames(6, 0.02);  // steps 1..6 of a new crush: 0.1 s after its first step
    EXPECT_FALSE(s.switcher->IsRespawning());
    // Set just before the death so that the last check can show the death clears it.
    s.guard->setHengbian(true);
    s.frames(1, 0.02);  // 0.12 s
    EXPECT_TRUE(s.switcher->IsRespawning());
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: squish: Player"));
    EXPECT_FALSE(s.guard->isHengBian());
}

TEST_F(LevelTest, AFlattenedCharacterDiesAtOnceAndWithoutASwitcherOnlyAWarningIsLogged) {
    scene = makeScene();
    Scene& s = *scene;
    // A squish time of 5 s cannot run out here, so a death in one step must come from the
    // flattened flag.
    OnSquishRespawner& watcher = addSquishWatcher(s, 5.0f);
    s.frames(1, 0.02);
    qm::LogCapture log;
    s.guard->setSquished(true);
    s.guard->setbian(true);
    s.frames(1, 0.02);
    EXPECT_TRUE(s.switcher->IsRespawning());
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: flattened: Player"));
    EXPECT_FALSE(s.guard->isBian());
    EXPECT_FALSE(watcher.IsSquishing());

    // Destroying the scene leaves s and watcher dangling, hence the new name t below. The log
    // capture outlives the scene and goes on collecting for the second half.
    scene.reset();
    scene = makeScene();
    Scene& t = *scene;
    addSquishWatcher(t, 5.0f);
    // Without a switcher nothing can respawn the character, so the flattened flag stays set, where
    // the first half saw it cleared.
    t.world->destroy(t.switcher->gameObject());
    t.frames(1, 0.02);
    t.guard->setbian(true);
    t.frames(1, 0.02);
    EXPECT_TRUE(log.contains(qm::LogLevel::Warning, "被压瘪了"));
    EXPECT_TRUE(t.guard->isBian()) << "nothing else happens";
}

}  // namespace
