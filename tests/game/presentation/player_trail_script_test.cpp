// The after-image trail: when copies appear, where, how far apart and for how long.
#include "game/presentation/player_trail_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "../control/abilities/ability_test_scene.h"
#include "engine/render/quality_settings.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/fade_script.h"
#include "game/presentation/sprite_animator.h"

using namespace ability_test;

namespace {

constexpr double kTrailFrame = 0.005;

// The sprite object is moved by hand; the speed that gates the copies comes from a body
// whose velocity nothing changes (its controller is off).
struct TrailTest : AbilityTest {
    control_test::Rig<GroundedCharacterController> rig;
    qm::GameObject* pivot = nullptr;
    qm::GameObject* sprite = nullptr;
    qm::SpriteRenderer* shown = nullptr;
    PlayerTrailScript* trail = nullptr;
    double clock = 0.0;

    // One showing of a copy, from the frame it appears until it has faded out.
    struct Copy {
        qm::Ref<qm::GameObject> object;
        double made;
        double removed = -1.0;
        qm::Vec3 position;
        float scaleX;
        std::string sprite;
    };
    std::vector<Copy> copies;
    std::vector<std::pair<double, float>> spriteX;  // where the sprite was, by time

    TrailTest() {
        rig = control_test::addCharacter(*world, {0.0f, 30.0f, 0.0f});
        rig.controller->setEnabled(false);
        qm::World::CreationBatch batch(*world);
        qm::GameObject& clone = world->createObject("Clone");
        clone.setActive(false);
        auto& look = clone.addComponent<qm::SpriteRenderer>();
        look.setSprite("Idle");
        look.color = {1.0f, 1.0f, 1.0f, 0.55f};  // faded out 0.22 s after it shows
        clone.addComponent<FadeScript>();
        auto& animator = world->createObject("Animator").addComponent<SpriteAnimator>();
        animator.m_CharacterController = rig.controller;
        animator.m_CapsuleCollider = rig.collider;
        pivot = &world->createObject("Pivot");
        sprite = &world->createObject("Sprite", &pivot->transform());
        shown = &sprite->addComponent<qm::SpriteRenderer>();
        shown->setSprite("Run_0");
        trail = &sprite->addComponent<PlayerTrailScript>();
        trail->renderClone = &clone;
        trail->spAni = &animator;
    }
    // Runs `seconds`, moving the sprite at `speed` (the body reports the same speed).
    void run(double seconds, float speed) {
        rig.collider->SetVelocity({speed, 0.0f});
        const int frames = static_cast<int>(seconds / kTrailFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            pivot->transform().setPosition({pivot->transform().position().x + speed * static_cast<float>(kTrailFrame), 2, 0});
            spriteX.push_back({clock, sprite->transform().position().x});
            world->runFrame(kTrailFrame);
            clock += kTrailFrame;
            for (const qm::Ref<qm::GameObject>& ref : trail->GetCopies()) {
                const qm::GameObject* object = ref.get();
                const auto* sprite = object->getComponent<qm::SpriteRenderer>();
                const qm::Vec3 at = object->transform().position();
                Copy* last = nullptr;
                for (Copy& c : copies)
                    if (c.object.get() == object) last = &c;
                const bool showing = object->activeInHierarchy() && sprite->color.a > 0.0f;
                if (showing && (!last || last->removed >= 0.0 || !(last->position == at)))
                    copies.push_back({ref, clock, -1.0, at, object->transform().localScale().x, sprite->spriteName()});
                else if (!showing && last && last->removed < 0.0)
                    last->removed = clock;
            }
        }
    }
    // Where the sprite was at time `t`.
    float xAt(double t) const {
        float x = spriteX.front().second;
        for (const auto& [when, at] : spriteX)
            if (when <= t + 1e-9) x = at;
        return x;
    }
};

TEST_F(TrailTest, CopiesEverySixHundredthsWhereTheSpriteWasThreeHundredthsBeforeAndFadeOut) {
    run(0.5, 5.0f);
    ASSERT_GE(copies.size(), 6u);
    // The first run had no recorded position yet, so the first copy comes one period later.
    EXPECT_NEAR(copies.front().made, 0.06, 2 * kTrailFrame);
    for (std::size_t i = 1; i < copies.size(); ++i) EXPECT_NEAR(copies[i].made - copies[i - 1].made, 0.06, 2 * kTrailFrame);
    for (const Copy& c : copies) {
        EXPECT_NEAR(c.position.x, xAt(c.made - 0.03), 5.0f * 2 * kTrailFrame) << "made at " << c.made;
        EXPECT_EQ(c.sprite, "Run_0");
        EXPECT_EQ(c.scaleX, 1.0f);
        if (c.removed >= 0.0) {
            EXPECT_NEAR(c.removed - c.made, 0.22, 0.02 + kTrailFrame);
        }
    }
    EXPECT_GE(copies.front().removed, 0.0) << "the first copies have gone";
    EXPECT_LE(trail->GetCopies().size(), 5u) << "faded copies are used again";

    // Facing left (the pivot mirrored), copies are mirrored too.
    pivot->transform().setLocalScale({-1.0f, 1.0f, 1.0f});
    const std::size_t before = copies.size();
    run(0.2, 5.0f);
    ASSERT_GT(copies.size(), before);
    EXPECT_EQ(copies.back().scaleX, -1.0f);
}

TEST_F(TrailTest, NoCopiesAtASpeedOfOneOrLessNorWhereTheQualityTurnsAfterImagesOff) {
    run(0.5, 1.0f);
    run(0.5, -0.5f);
    EXPECT_TRUE(copies.empty());
    qm::QualitySettings::of(*world).setLevel(1);
    run(0.5, 5.0f);
    EXPECT_TRUE(copies.empty());
    qm::QualitySettings::of(*world).setLevel(2);
    run(0.2, 5.0f);
    EXPECT_FALSE(copies.empty());
}

TEST_F(TrailTest, ARestartKeepsOneChainAndADeactivatedTrailPicksUpWhenItReturns) {
    run(0.1, 5.0f);
    trail->PlayerTrail();
    trail->PlayerTrail();
    const std::size_t before = copies.size();
    run(0.6, 5.0f);
    // One copy per 0.06 s, plus the two made by the restarts themselves.
    EXPECT_LE(copies.size() - before, 12u);
    sprite->setActive(false);
    run(0.3, 5.0f);
    const std::size_t whileOff = copies.size();
    sprite->setActive(true);
    run(0.3, 5.0f);
    EXPECT_GT(copies.size(), whileOff);
}

}  // namespace
