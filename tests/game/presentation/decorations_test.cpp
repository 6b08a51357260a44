// The small decorations: fading, self-removing and flip-book sprites, drifting clouds, the
// scrolling sky, the ability label and self-removing particles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../control/abilities/ability_test_scene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/presentation/animation_f_list.h"
#include "game/presentation/auto_destroy_particle_system.h"
#include "game/presentation/camera_sky.h"
#include "game/presentation/cloud_mangage.h"
#include "game/presentation/cloud_move.h"
#include "game/presentation/fade_script.h"
#include "game/presentation/movement_state_text.h"
#include "game/presentation/self_destroy_script.h"

using namespace ability_test;

namespace {

// Each decoration component runs in a small world here and is judged by what it leaves visible: a
// position, colour, sprite, text or a missing object. A test adds components, sets their public
// fields and advances time by a counted number of frames, so the expected values follow from frame
// length times frame count. Where several objects must be wired together before they run, they are
// created inside a CreationBatch that ends before the first frame. Objects expected to disappear
// are watched through a qm::Ref, which tests false once its object is gone.
struct DecorationsTest : AbilityTest {
    // Frames of `seconds` each.
    void frames(int n, double seconds = 0.01) {
        // Two frames of the default length make one 0.02 s physics step.
        for (int i = 0; i < n; ++i) world->runFrame(seconds);
    }
};

// The fade step is 0.05: alpha goes from 0.5 to 0.45 on the first frame and to 0.4 after another
// 0.02 s.
TEST_F(DecorationsTest, AFadeTakesAlphaDownByAStepEveryTwoHundredthsAndStopsAtClear) {
    qm::GameObject& go = world->createObject("Ghost");
    auto& sprite = go.addComponent<qm::SpriteRenderer>();
    sprite.color = {1.0f, 1.0f, 1.0f, 0.5f};
    go.addComponent<FadeScript>();
    frames(1);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.45f) << "once at start";
    frames(2);  // 0.02 s later
    EXPECT_FLOAT_EQ(sprite.color.a, 0.4f);
    // Forty frames are 0.4 s, time for 20 steps where 8 clear the remaining 0.4. The exact
    // comparison with zero would fail if the extra steps took alpha below it.
    frames(40);
    EXPECT_EQ(sprite.color.a, 0.0f);
    EXPECT_EQ(sprite.color.r, 1.0f);
}

TEST_F(DecorationsTest, SelfDestroyRemovesItsObjectAfterItsTime) {
    qm::GameObject& go = world->createObject("Puff");
    go.addComponent<SelfDestroyScript>().time = 0.2f;
    // The object is destroyed while the world runs, so it is watched through a Ref; the plain
    // reference must not be used after that.
    qm::Ref<qm::GameObject> puff(&go);
    // At 0.19 s the object must still be there. Three more frames reach 0.22 s, a little past the
    // limit, so the check does not hang on rounding at exactly 0.2 s.
    frames(19);
    EXPECT_TRUE(puff);
    frames(3);
    EXPECT_FALSE(puff);
}

TEST_F(DecorationsTest, TheSkyScrollsBySpeedEveryFrameAndACloudDriftsEveryPhysicsStep) {
    qm::GameObject& sky = world->createObject("Sky");
    auto& scroll = sky.addComponent<CameraSky>();
    scroll.speed = 0.5f;
    qm::GameObject& cloud = world->createObject("Cloud");
    cloud.addComponent<cloudMove>().one = 0.1f;
    frames(4, 0.005);  // four frames, one physics step
    EXPECT_FLOAT_EQ(sky.transform().position().x, 0.0f) << "not moving until told";
    EXPECT_NEAR(cloud.transform().position().x, -0.1f, 1e-6f);
    scroll.move = true;
    frames(4, 0.005);
    // Four frames at 0.5 give 2.0. Scaled by the 0.02 s that passed, the move would be only 0.01.
    EXPECT_NEAR(sky.transform().position().x, 2.0f, 1e-5f) << "per frame, whatever the frame's length";
    EXPECT_NEAR(cloud.transform().position().x, -0.2f, 1e-6f);
}

TEST_F(DecorationsTest, ACloudPastTheEndIsReplacedOnceAtTheStartAtItsHeightLookingLikeTheTemplate) {
    // A cloud made like the template turns into the template's copy where it is; one made
    // differently is replaced by a new copy and removed.
    for (const bool alike : {true, false}) {
        SCOPED_TRACE(alike ? "made like the template" : "made differently");
        freshWorld();
        qm::GameObject* band = nullptr;
        qm::GameObject* near = nullptr;
        {
            // The batch closes with this block, before the first frame, so the manager has its
            // template, limits and clouds by the time anything moves.
            qm::World::CreationBatch batch(*world);
            qm::GameObject& original = world->createObject("Template");
            // The template is inactive, yet the cloud made from it must be active, which is
            // checked below.
            original.setActive(false);
            auto& look = original.addComponent<qm::SpriteRenderer>();
            look.setSprite("Cloud2");
            look.color = {1.0f, 1.0f, 1.0f, 0.4f};
            original.addComponent<cloudMove>();
            band = &world->createObject("Band");
            auto& manager = band->addComponent<CloudMangage>();
            manager.preCloud = &original;
            manager.endX = -5.0f;
            manager.startX = 5.0f;
            manager.speed = 0.2f;
            near = &world->createObject("Near", &band->transform());
            // One step of 0.1 takes this cloud from -4.95 to -5.05, just past endX.
            near->transform().setLocalPosition({-4.95f, 2.0f, 0.0f});
            near->addComponent<qm::SpriteRenderer>().setSprite("Cloud0");
            near->addComponent<cloudMove>().one = 0.1f;
            // The extra component makes this cloud's set differ from the template's sprite
            // renderer and cloudMove, which forces a replacement instead of reuse.
            if (!alike) near->addComponent<FadeScript>();
            // This cloud starts at local x 0 and never comes near the end, so it must be left
            // alone. The search below skips it by name.
            qm::GameObject& far = world->createObject("Far", &band->transform());
            far.addComponent<cloudMove>().one = 0.1f;
        }
        const qm::Ref<qm::GameObject> old(near);
        world->runFrame(0.04);  // two physics steps in one frame: past the end in the first
        std::vector<qm::Transform*> fresh;
        for (qm::Transform* child : band->transform().children())
            if (child->gameObject().name() != "Far") fresh.push_back(child);
        ASSERT_EQ(fresh.size(), 1u) << "one cloud where there was one, not one per step";
        // In the reused case the surviving cloud is the very same object; otherwise it must be
        // another one.
        EXPECT_EQ(&fresh[0]->gameObject() == old.get(), alike);
        // The second physics step may already have moved the new cloud by 0.2, so 4.8 is as good
        // as 5.0.
        EXPECT_NEAR(fresh[0]->localPosition().x, 5.0f, 0.2f + 1e-5f);
        EXPECT_FLOAT_EQ(fresh[0]->localPosition().y, 2.0f);
        EXPECT_TRUE(fresh[0]->gameObject().activeSelf());
        // The speed comes from the manager, not from the 0.1 the old cloud had.
        EXPECT_EQ(fresh[0]->gameObject().getComponent<cloudMove>()->one, 0.2f);
        const auto* sprite = fresh[0]->gameObject().getComponent<qm::SpriteRenderer>();
        EXPECT_EQ(sprite->spriteName(), "Cloud2");
        EXPECT_EQ(sprite->color.a, 0.4f);
        // Five more steps at 0.2 leave the cloud near 4, far from the end, so the band must still
        // hold just it and Far.
        world->runFrame(0.1);
        EXPECT_EQ(band->transform().childCount(), 2);
    }
}

// At either end one step only turns the direction and keeps the frame. With three frames the index
// runs 1, 2, then 2 again while turning, 1, 0, and 0 again. A single frame stays at 0.
TEST_F(DecorationsTest, AFlipBookGoesBackAndForthShowingEachEndFrameTwice) {
    AnimationFList list;
    struct Case {
        int size;
        std::vector<int> steps;
    };
    for (const Case& c : {Case{3, {1, 2, 2, 1, 0, 0, 1, 2, 2}}, Case{1, {0, 0, 0}}, Case{2, {1, 1, 0, 0, 1}}}) {
        list.SpriteList.assign(static_cast<std::size_t>(c.size), "S");
        // The same list serves every case, and the three-frame case ends at index 2, which would
        // be out of range for the one-frame list after it.
        list.Current = 0;
        list.GoBack = false;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            list.Step();
            seen.push_back(list.Current);
        }
        EXPECT_EQ(seen, c.steps) << c.size << " frames";
    }

    qm::GameObject& go = world->createObject("Flame");
    auto& sprite = go.addComponent<qm::SpriteRenderer>();
    auto& book = go.addComponent<AnimationFList>();
    book.SpriteList = {"LanternFlame_0", "LanternFlame_1", "LanternFlame_2"};
    book.SpeedOfChange = 0.05f;
    std::vector<std::string> shown;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Only changes are recorded, so an end frame shown twice gives one entry.
        if (shown.empty() || shown.back() != sprite.spriteName()) shown.push_back(sprite.spriteName());
    }
    // 0.3 s at one change per 0.05 s: 1, 2, (2 again), 1, 0, (0 again)
    ASSERT_GE(shown.size(), 4u);
    shown.resize(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"LanternFlame_1", "LanternFlame_2", "LanternFlame_1", "LanternFlame_0"}));
}

TEST_F(DecorationsTest, TheAbilityLabelNamesTheRunningModuleOrDefaultAndStaysUpright) {
    collision_test::addBoxBelow(*world, {0.0f, 0.0f, 0.0f}, {40.0f, 1.0f, 1.0f}, "Floor");
    Character c = addCharacter(*world, {0.0f, 1.0f, 0.0f},
                               {module("JetpackModule", 50, "Jetpack",
                                       {{"m_JetpackForce", 90}, {"m_MaxUpwardsVelocity", 7}, {"m_MaxFuel", 1},
                                        {"m_FuelConsumptionRate", 1}})});
    // The label is a child of the character and would turn with it if nothing held it upright.
    qm::GameObject& label = world->createObject("Label", &c.go->transform());
    auto& text = label.addComponent<qm::TextMesh>();
    auto& state = label.addComponent<MovementStateText>();
    state.m_AbilityModuleManager = c.manager;
    state.m_TextMesh = &text;
    step(*world, 2);
    EXPECT_EQ(text.text, "Default");
    // High above the floor, the jump press starts the jetpack instead of a jump from the ground.
    c.controller->SetPosition({0.0f, 10.0f, 0.0f});
    c.press("Jump");
    step(*world, 2);
    EXPECT_EQ(text.text, "Jetpack");
    c.go->transform().setRotation(qm::Quat::euler(0.0f, 0.0f, 30.0f));
    step(*world);
    EXPECT_EQ(label.transform().rotation(), qm::Quat::identity());
}

TEST_F(DecorationsTest, ParticlesWithoutATimeLimitGoOnlyOnceTheyStopPlaying) {
    std::optional<qm::World::CreationBatch> batch(std::in_place, *world);  // set up before they play
    qm::GameObject& parent = world->createObject("Effect");
    qm::GameObject& go = world->createObject("Sparks", &parent.transform());
    auto& sparks = go.addComponent<qm::ParticleSystem>();
    sparks.looping = false;
    sparks.duration = 0.05f;
    // With no steady emission the burst is the only source, and its particles live 0.2 s, well
    // beyond the 0.05 s duration. That gap separates having stopped emitting from having stopped
    // playing.
    sparks.emissionRate = 0.0f;
    sparks.burstCount = 3;
    sparks.startLifetime = {0.2f, 0.2f};
    auto& remover = go.addComponent<AutoDestroyParticleSystem>();
    remover.DestroyParent = true;
    const qm::Ref<qm::GameObject> self(&go);
    const qm::Ref<qm::GameObject> up(&parent);
    // Ending the batch lets the effect start with all its settings in place.
    batch.reset();
    frames(15);  // 0.15 s: done emitting, particles still alive
    EXPECT_FALSE(sparks.isEmitting());
    EXPECT_TRUE(self);
    frames(10);
    EXPECT_FALSE(self);
    EXPECT_FALSE(up) << "with DestroyParent the parent goes too";

    qm::GameObject& timed = world->createObject("Timed");
    auto& glow = timed.addComponent<qm::ParticleSystem>();
    glow.emissionRate = 100.0f;  // loops for ever
    // This effect never ends by itself, so only the delay can remove it: it is present at 0.09 s
    // and gone by 0.13 s.
    timed.addComponent<AutoDestroyParticleSystem>().DestroyDelay = 0.1f;
    const qm::Ref<qm::GameObject> limited(&timed);
    frames(9);
    EXPECT_TRUE(limited);
    frames(4);
    EXPECT_FALSE(limited);
}

}  // namespace
