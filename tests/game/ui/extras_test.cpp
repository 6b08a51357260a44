/*
 * Tests slide::SpeedUp as a plain function on vectors, and changeCharacter as a trigger gate in a
 * running level scene. The player is put inside the gate and then out on one side: leaving on the
 * right gives the controller and the glow the gate's values, while leaving on the left or a level
 * start brings the usual ones back.
 */
#include <gtest/gtest.h>

#include "../levels/level_test_scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_glow.h"
#include "game/ui/change_character.h"
#include "game/ui/slide.h"

namespace {

using level_test::LevelTest;
using level_test::makeScene;
using level_test::Scene;

TEST(SlideTest, SpeedsUpByItsFactorUpToTwentyFive) {
    struct Case {
        qm::Vec2 in;
        float factor;
        qm::Vec2 out;
    };
    // The vector is scaled and its length then held to 25: (-6, 8) has length 10, times 3 is 30,
    // cut to 25 in the same direction gives (-15, 20). A zero vector has no direction and must
    // stay zero.
    const Case cases[] = {{{20, 0}, 2, {25, 0}}, {{5, 0}, 2, {10, 0}}, {{0, 0}, 2, {0, 0}}, {{-6, 8}, 3, {-15, 20}},
                          {{0, -30}, 1, {0, -25}}};
    for (const Case& c : cases) {
        const qm::Vec2 v = slide::SpeedUp(c.in, c.factor);
        EXPECT_NEAR(v.x, c.out.x, 1e-4f) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(v.y, c.out.y, 1e-4f) << c.in.x << "," << c.in.y;
    }
}

TEST_F(LevelTest, AGateChangesTheCharacterByTheSideItIsLeftOnAndALevelStartUndoesIt) {
    scene = makeScene();
    Scene& s = *scene;
    changeCharacter* gate = nullptr;
    qm::SpriteGlow* glow = nullptr;
    {
        qm::World::CreationBatch batch(*s.world);
        qm::GameObject& go = s.world->createObject("Gate");
        go.transform().setPosition({8.0f, 1.0f, 0.0f});
        auto& box = go.addComponent<qm::BoxCollider>();
        // Centred on x 8 and 1 wide, the box spans 7.5 to 8.5, so 5 and 11 are well clear of it on
        // either side.
        box.setSize({1.0f, 4.0f, 2.0f});
        box.isTrigger = true;
        gate = &go.addComponent<changeCharacter>();
        gate->Jump = 22.0f;
        gate->gravity = 30.0f;
        gate->air = 8.0f;
        gate->changeColor = qm::Color(0.2f, 0.6f, 1.0f, 1.0f);
        glow = &s.world->createObject("Sprite", &s.player.go->transform()).addComponent<qm::SpriteGlow>();
    }
    s.frames(1);
    // The frames between the two placements let the gate notice the player inside; without them
    // there would be no entry and so no exit to act on.
    auto pass = [&](float fromX, float toX) {
        s.player.controller->SpawnAndResetAtPosition({fromX, 1.0f, 0.0f});
        s.frames(3, 0.02);
        s.player.controller->SpawnAndResetAtPosition({toX, 1.0f, 0.0f});
        s.frames(3, 0.02);
    };
    pass(8.0f, 11.0f);  // out on the right
    EXPECT_FLOAT_EQ(s.player.controller->m_JumpVelocity, 22.0f);
    EXPECT_FLOAT_EQ(s.player.controller->m_Gravity, 30.0f);
    EXPECT_FLOAT_EQ(s.player.controller->m_AirForceApplyLimit, 8.0f);
    EXPECT_EQ(glow->getGlowColor(), gate->changeColor);

    pass(8.0f, 5.0f);  // back the way it came
    EXPECT_FLOAT_EQ(s.player.controller->m_JumpVelocity, 16.0f);
    EXPECT_FLOAT_EQ(s.player.controller->m_Gravity, 40.0f);
    EXPECT_EQ(glow->getGlowColor(), qm::Color::white());

    pass(8.0f, 11.0f);
    // The player is still on the right of the gate, so only this event can bring the values back.
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_FLOAT_EQ(s.player.controller->m_JumpVelocity, 16.0f);
    EXPECT_FLOAT_EQ(s.player.controller->m_AirForceApplyLimit, 5.0f);
    EXPECT_EQ(glow->getGlowColor(), qm::Color::white());
}

}  // namespace
