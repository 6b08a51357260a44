/*
 * Checks the props that act on the character or just animate: a wind zone, a spring pad, a wall
 * worn down by rain, a chain of lights, a fading door and two kinds of spinner. Each test builds a
 * scene, adds its prop inside a creation batch, closes the batch and then advances time by frames
 * or by 0.02 s physics steps, reading the prop's public fields between them. The small structs
 * carry plain pointers into the scene's world, so they must not outlive it. Level starts are
 * raised through a static event of the level switcher, which the tests fire by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/input/input_devices.h"
#include "engine/log/log_capture.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_glow.h"
#include "game/mechanisms/give_force.h"
#include "game/mechanisms/glow_manager.h"
#include "game/mechanisms/glow_node.h"
#include "game/mechanisms/hide_men.h"
#include "game/mechanisms/hp_wall.h"
#include "game/mechanisms/rotating.h"
#include "game/mechanisms/tanhuang.h"
#include "game/mechanisms/trap_controll.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

// The zone overwrites the velocity instead of adding to it, which is why the test can compare for
// exact equality after 30 steps in a row. The wind sound serves as the sign that the zone has
// accepted a body: silent for the crate, playing for the character.
TEST_F(LevelTest, AForceZoneSetsTheCharactersVelocityEveryStepWhileItIsInside) {
    scene = makeScene();
    Scene& s = *scene;
    GiveForce* zone = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        qm::GameObject& go = addVolume(s, "Wind", {10.0f, 3.0f, 0.0f}, {8.0f, 6.0f, 1.0f});
        go.addComponent<qm::AudioSource>().clipName = "jump";
        zone = &go.addComponent<GiveForce>();
        zone->direct = {-4.0f, 0.5f};
    }
    steps(s, 1);
    EXPECT_TRUE(zone->audio);
    // The crate's centre lies well inside the volume, which spans x 6 to 14 and y 0 to 6, so the
    // silence that follows comes from what the crate is and not from a missed overlap. It is
    // destroyed before the character arrives, leaving one body to react to.
    qm::GameObject& crate = addBody(s, {10.0f, 2.0f, 0.0f}, 31, "Crate");  // no character collider
    steps(s, 3);
    EXPECT_FALSE(zone->audio->isPlaying());
    s.world->destroy(crate);

    // Entering is the first step inside; from the next one on the zone sets the velocity.
    placeCharacter(s, 10.0f);
    steps(s, 1);
    // At -4 units a second a 0.02 s step moves the character 0.08 to the left, so 30 steps carry
    // it about 2.4, from x = 10 to near 7.6. That is still right of the zone's edge at x = 6, so
    // the velocity must hold for the whole loop.
    for (int i = 0; i < 30; ++i) {
        steps(s, 1);
        ASSERT_GT(s.pos().x, 6.25f);
        ASSERT_EQ(s.player.vel(), qm::Vec2(-4.0f, 0.5f)) << i;
    }
    EXPECT_TRUE(zone->audio->isPlaying());
    placeCharacter(s, 20.0f);
    steps(s, 3);
    EXPECT_NE(s.player.vel(), qm::Vec2(-4.0f, 0.5f)) << "outside, the character moves by itself again";

    // This is a toggle, so it switches collisions off only because they were on until now. It
    // comes last because nothing turns them on again.
    s.player.collider->ToggleCollisionsActive();  // off
    placeCharacter(s, 10.0f, 2.0f);
    steps(s, 2);
    EXPECT_NE(s.player.vel(), qm::Vec2(-4.0f, 0.5f)) << "a character whose collisions are off is left alone";
}

// Handles to the parts of one spring. The world owns both components, so the pointers dangle once
// the scene is reset.
struct Spring {
    tanhuang* pad = nullptr;
    qm::SpriteGlow* glow = nullptr;
};

// Builds a pad 0.5 high resting on the floor, with its glow on a child object. The sound source
// and the glow are handed to the pad while the batch is still open, so the pad has both before the
// first step.
Spring addSpring(Scene& s) {
    Spring sp;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = addVolume(s, "Spring", {6.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
    sp.pad = &go.addComponent<tanhuang>();
    sp.pad->audiosource = &go.addComponent<qm::AudioSource>();
    sp.pad->audiosource->clipName = "spring";
    qm::GameObject& coil = s.world->createObject("Coil", &go.transform());
    coil.transform().setPosition({6.0f, 0.3f, 0.0f});
    sp.glow = &coil.addComponent<qm::SpriteGlow>();
    sp.pad->Glows.emplace_back(sp.glow);
    return sp;
}

TEST_F(LevelTest, ASpringThrowsTheCharacterStraightUpAtExactlyItsSpeedAndFlashesItsGlows) {
    for (qm::Vec2 before : {qm::Vec2(0.0f, -6.0f), qm::Vec2(2.0f, -3.0f)}) {
        // Dropping the old scene first keeps two scenes from existing together; the assignment
        // alone would build the new one while the old one is still alive and listening to the same
        // static event.
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        Spring sp = addSpring(s);
        const qm::InputDevices& pads = qm::InputDevices::of(*s.world);
        steps(s, 1);
        placeCharacter(s, 6.0f, 2.0f);
        s.player.collider->SetVelocity(before);
        // The step in which the body enters ends with the launch velocity.
        int n = 0;
        while (!sp.pad->audiosource->isPlaying() && n++ < 20) steps(s, 1);
        // The loop above gives up after 20 steps, so this stops the test if the pad was never
        // reached. The velocity check below is meaningful only in the very step that launched the
        // character.
        ASSERT_TRUE(sp.pad->audiosource->isPlaying());
        EXPECT_EQ(s.player.vel(), qm::Vec2(0.0f, 20.0f));
        EXPECT_EQ(pads.rumbleRequests(), 1);
        EXPECT_EQ(sp.glow->glowBrightness, 2.3f);
        EXPECT_NEAR(sp.glow->transform().position().y, 0.1f, kTol);
        steps(s, 5);  // 0.1 s
        // The flash ends at 1.0, not at the 1.5 that an untouched spring's glow shows in the next
        // test.
        EXPECT_EQ(sp.glow->glowBrightness, 1.0f);
        EXPECT_NEAR(sp.glow->transform().position().y, 0.3f, kTol);
    }
}

// The crate spans y 0.15 to 0.65 and the pad's volume 0 to 0.5, so they do overlap. The unchanged
// sound, rumble count and glow therefore show that the layer decides.
TEST_F(LevelTest, ASpringIgnoresBodiesOffThePlayerLayer) {
    scene = makeScene();
    Scene& s = *scene;
    Spring sp = addSpring(s);
    const qm::InputDevices& pads = qm::InputDevices::of(*s.world);
    steps(s, 1);
    addBody(s, {6.0f, 0.4f, 0.0f}, 0);
    steps(s, 3);
    EXPECT_FALSE(sp.pad->audiosource->isPlaying());
    EXPECT_EQ(pads.rumbleRequests(), 0);
    EXPECT_EQ(sp.glow->glowBrightness, 1.5f);
}

// The roof hangs between the emitter at y = 6 and the character at x = 0, so the character can be
// hit only after the roof has given way. At 600 particles a second several may strike within one
// frame, yet the wall may lose no more than one point for them.
TEST_F(LevelTest, AWallUnderRainLosesAPointPerFrameOfHitsThenLetsTheRainThrough) {
    scene = makeScene();
    Scene& s = *scene;
    hpWall* roof = nullptr;
    qm::ParticleSystem* rain = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        qm::GameObject& go = collision_test::addBox(*s.world, {0.0f, 3.0f, 0.0f}, {3.0f, 0.4f, 1.0f}, 0.0f, "Roof");
        roof = &go.addComponent<hpWall>();
        roof->hp = 6;
        qm::GameObject& cloud = s.world->createObject("Rain");
        cloud.transform().setPositionAndRotation({0.0f, 6.0f, 0.0f}, qm::Quat::euler(90.0f, 0.0f, 0.0f));
        rain = &cloud.addComponent<qm::ParticleSystem>();
        rain->shape = qm::EmitterShape::Box;
        rain->boxSize = {0.4f, 0.0f, 0.0f};
        rain->startSpeed = {20.0f, 20.0f};
        rain->startLifetime = {1.0f, 1.0f};
        rain->emissionRate = 600.0f;
        rain->collides = true;
        rain->sendCollisionMessages = true;
        rain->scaleWithQuality = false;
    }
    ASSERT_NEAR(rain->transform().forward().y, -1.0f, kTol) << "the emitter points down";
    qm::LogCapture log;
    std::vector<int> hp;
    // One hp sample is taken per frame, so the difference of two neighbours is one frame's loss.
    // The loop ends early when the respawn begins, and the cap of 40 frames keeps a failing run
    // from hanging.
    for (int i = 0; i < 40 && !s.switcher->IsRespawning(); ++i) {
        s.frames(1);
        hp.push_back(roof->hp);
    }
    ASSERT_TRUE(roof->IsBroken());
    for (std::size_t i = 1; i < hp.size(); ++i) EXPECT_LE(hp[i - 1] - hp[i], 1) << "at most a point a frame";
    EXPECT_TRUE(s.switcher->IsRespawning()) << "the rain reaches the character once the roof is gone";
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: particle: Rain"));
}

// Three lights in a chain, each fading by 0.25 a frame and holding for 0.05 s.
struct Chain {
    GlowManager* manager = nullptr;
    std::vector<GlowNode*> nodes;
    // The glows of the Inner children in chain order, not those on the lights themselves.
    std::vector<qm::SpriteGlow*> glows;
};

// Each light has an amber glow of its own and a blue one on a child. The colours differ on purpose
// of the check: an inner glow that turns amber must have taken its colour from the light's first
// glow.
Chain addChain(Scene& s) {
    Chain c;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& root = s.world->createObject("Chain");
    c.manager = &root.addComponent<GlowManager>();
    for (int i = 0; i < 3; ++i) {
        qm::GameObject& light = s.world->createObject("Light " + std::to_string(i), &root.transform());
        GlowNode& node = light.addComponent<GlowNode>();
        node.changeSpeed = 0.25f;
        node.waitTime = 0.05f;
        qm::SpriteGlow& glow = light.addComponent<qm::SpriteGlow>();
        glow.glowColor = qm::Color(1.0f, 0.8f, 0.2f, 0.6f);
        qm::SpriteGlow& inner = s.world->createObject("Inner", &light.transform()).addComponent<qm::SpriteGlow>();
        inner.glowColor = qm::Color(0.0f, 0.0f, 1.0f, 1.0f);
        c.manager->nodes.emplace_back(&node);
        c.nodes.push_back(&node);
        c.glows.push_back(&inner);
    }
    return c;
}

TEST_F(LevelTest, ALightChainLightsItsNodesInALoopUntilALevelStartDarkensAndStopsIt) {
    scene = makeScene();
    Scene& s = *scene;
    Chain c = addChain(s);
    s.frames(1);
    for (qm::SpriteGlow* inner : c.glows)
        EXPECT_EQ(inner->glowColor, qm::Color(1.0f, 0.8f, 0.2f, 0.0f)) << "dark, in the first glow's colour";
    s.frames(10);
    EXPECT_EQ(c.nodes[0]->changing, 0) << "waits for its switch";

    c.manager->setAuto();
    std::vector<int> lit;
    for (int i = 0; i < 200; ++i) {
        s.frames(1);
        int running = -1, count = 0;
        for (int n = 0; n < 3; ++n)
            if (c.nodes[static_cast<std::size_t>(n)]->changing == 1) {
                running = n;
                ++count;
            }
        ASSERT_LE(count, 1) << "one light at a time";
        // Records changes of the running light rather than frames. Frames with no light running
        // are skipped, and a light that runs for many frames is entered once, so the list reads as
        // the order of the chain.
        if (running >= 0 && (lit.empty() || lit.back() != running)) lit.push_back(running);
    }
    // Must stop the test on failure, since the next line takes an iterator five places past the
    // beginning.
    ASSERT_GE(lit.size(), 5u);
    EXPECT_EQ(std::vector<int>(lit.begin(), lit.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));

    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_FALSE(c.manager->auto_);
    EXPECT_EQ(c.manager->nodeNum, 0);
    s.frames(20);
    for (GlowNode* node : c.nodes) {
        EXPECT_EQ(node->changing, 0);
        EXPECT_EQ(node->sprite.front()->glowColor.a, 0.0f);
    }
}

// The stages run 0 dark, 1 fading in, 2 lit, 3 fading out, then 0 again. The test samples stage
// and alpha after every physics step and measures the length of each run; red is checked along the
// way because a fade may touch alpha alone.
TEST_F(LevelTest, AFadingGlowRestsFadesInRestsAndFadesOutOnThePhysicsStep) {
    scene = makeScene();
    Scene& s = *scene;
    HideMen* door = nullptr;
    qm::SpriteGlow* glow = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        qm::GameObject& go = s.world->createObject("Hidden Door");
        glow = &go.addComponent<qm::SpriteGlow>();
        glow->glowColor = qm::Color(0.5f, 0.9f, 1.0f, 0.0f);
        door = &go.addComponent<HideMen>();
        door->sprite = glow;
        door->waitTime = 0.1f;
        door->autoStart = true;
    }
    std::vector<int> stages;
    std::vector<float> alpha;
    for (int i = 0; i < 500; ++i) {
        steps(s, 1);
        stages.push_back(door->stage);
        alpha.push_back(glow->glowColor.a);
        EXPECT_EQ(glow->glowColor.r, 0.5f);
    }
    // Length of the unbroken run of a stage beginning at index from, or 0 if that sample has
    // another stage. Each later call starts where the earlier runs ended.
    auto count = [&](int stage, int from) {
        int n = 0;
        for (std::size_t i = static_cast<std::size_t>(from); i < stages.size() && stages[i] == stage; ++i) ++n;
        return n;
    };
    // Both rests last until more than 0.1 s (5 steps) have passed: 5 steps at first (the
    // clock started at creation), 6 counting the step that reached full glow.
    const int rest = count(0, 0);
    EXPECT_EQ(rest, 5);
    const int fadeIn = count(1, rest);
    // A fade from 0 to 1 in about 100 steps is about 0.01 a step; the margin of one step either
    // way leaves room for rounding in the sum.
    EXPECT_GE(fadeIn, 99);
    EXPECT_LE(fadeIn, 101);
    const int lit = count(2, rest + fadeIn);
    EXPECT_EQ(lit, 6);
    EXPECT_EQ(alpha[static_cast<std::size_t>(rest + fadeIn)], 1.0f);
    const int fadeOut = count(3, rest + fadeIn + lit);
    EXPECT_GE(fadeOut, 99);
    EXPECT_LE(fadeOut, 101);
    // With fades of 100 steps this is 5 + 100 + 6 + 100 = 211, comfortably within the 500 samples.
    // It is the first sample of the next dark rest.
    const auto dark = static_cast<std::size_t>(rest + fadeIn + lit + fadeOut);
    EXPECT_EQ(alpha[dark], 0.0f);
    EXPECT_EQ(stages[dark], 0);

    // Two ways to stand still: a fading stage with autoStart off, and a stage beyond the four with
    // it on. Alpha starts at 0.5 so that a fade in either direction would show within the 20
    // steps.
    for (auto [autoStart, stage] : {std::pair{false, 1}, std::pair{true, 4}}) {
        door->autoStart = autoStart;
        door->stage = stage;
        glow->glowColor.a = 0.5f;
        steps(s, 20);
        EXPECT_EQ(door->stage, stage);
        EXPECT_EQ(glow->glowColor.a, 0.5f);
    }
}

TEST_F(LevelTest, SpinnersTurnAFixedAngleAStepOrAFrameAndATrapTurningUpwardsIsMirrored) {
    scene = makeScene();
    Scene& s = *scene;
    std::vector<TrapControll*> traps;
    Rotating* gear = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        // Three cases: positive but idle, positive and turning, negative and turning. Together
        // they show that the sign of the speed decides the mirroring and rotationInStart decides
        // the turning.
        for (auto [speed, turning] : {std::pair{5.0f, false}, std::pair{5.0f, true}, std::pair{-5.0f, true}}) {
            qm::GameObject& go = s.world->createObject("Trap");
            go.transform().setLocalScale({2.0f, 3.0f, 4.0f});
            TrapControll& trap = go.addComponent<TrapControll>();
            trap.speed_rotation = speed;
            trap.rotationInStart = turning;
            traps.push_back(&trap);
        }
        gear = &s.world->createObject("Gear").addComponent<Rotating>();
    }
    steps(s, 1);
    // A positive speed flips y and sets z to 1, so (2, 3, 4) becomes (2, -3, 1). The unequal scale
    // values make each axis traceable.
    EXPECT_EQ(traps[0]->transform().localScale(), qm::Vec3(2.0f, -3.0f, 1.0f)) << "mirrored even when not turning";
    EXPECT_EQ(traps[1]->transform().localScale(), qm::Vec3(2.0f, -3.0f, 1.0f));
    EXPECT_EQ(traps[2]->transform().localScale(), qm::Vec3(2.0f, 3.0f, 4.0f));
    // Four steps in total with the one above: 4 x 5 = 20 degrees, and 4 x -5 = -20, which reads
    // back as 340. Each step here is also one frame, so the gear, which turns per frame, has had
    // four as well.
    steps(s, 3);
    EXPECT_NEAR(traps[0]->transform().eulerAngles().z, 0.0f, 1e-3f);
    EXPECT_NEAR(traps[1]->transform().eulerAngles().z, 20.0f, 1e-3f);
    EXPECT_NEAR(traps[2]->transform().eulerAngles().z, 340.0f, 1e-3f);
    EXPECT_NEAR(gear->transform().eulerAngles().z, 340.0f, 1e-3f) << "four frames of -5";
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_NEAR(traps[1]->transform().eulerAngles().z, 20.0f, 1e-3f) << "level starts leave spinners alone";
}

}  // namespace
