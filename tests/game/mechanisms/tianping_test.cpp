/*
 * Checks a balance with two pans, where one is chosen to move and the other is shifted by the
 * opposite amount. Volumes parented to the pans set the leftIn and rightIn flags, and the
 * balance's physics step reads these, then the weights, then the distance from rest to choose a
 * pan and its target. Some tests set the flags by hand to examine a single step; others move the
 * character and let the volumes report. The rest heights are recorded during the first step after
 * building, so pans may be displaced only after it.
 */
#include "game/mechanisms/tianping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/mechanisms/tianping_colloder.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

// Pans at x = 4 (left) and x = 8 (right), resting with their tops at y = 2.2 and 2.4
// (centres 2.1 and 2.3, 0.2 thick); the lowest height is y = 0.1, clear of the floor. Each pan carries a
// volume above it that tells the balance the character is on it.
struct Balance {
    // Must be set before addPan is called, because each pan's reporter copies this pointer.
    Tianping* scale = nullptr;
    qm::GameObject* left = nullptr;
    qm::GameObject* right = nullptr;
    float leftY() const { return left->transform().position().y; }
    float rightY() const { return right->transform().position().y; }
};

// The volume is 1 high and centred 0.6 above the pan's centre, so its lower face meets the pan's
// top at y + 0.1. It is 0.1 narrower than the pan at both ends.
qm::GameObject& addPan(Scene& s, Balance& b, const std::string& name, float x, float y, bool isLeft) {
    qm::GameObject& pan = collision_test::addBox(*s.world, {x, y, 0.0f}, {2.0f, 0.2f, 1.0f}, 0.0f, name);
    qm::GameObject& volume = addVolume(s, name + " Volume", {x, y + 0.6f, 0.0f}, {1.8f, 1.0f, 1.0f});
    // Makes the volume travel with the pan, so a character riding it down stays inside and the
    // flag stays set.
    volume.transform().setParent(&pan.transform());
    auto& reporter = volume.addComponent<TianpingColloder>();
    reporter.left = isLeft;
    reporter.Tian = b.scale;
    return pan;
}

// Builds the balance before its pans, and wires the pans and the end marker into it while the
// batch is still open. The marker is a child of the root and not of a pan, so it stays put while
// the pans move.
Balance addBalance(Scene& s) {
    Balance b;
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& root = s.world->createObject("Balance");
    b.scale = &root.addComponent<Tianping>();
    b.left = &addPan(s, b, "Left Pan", 4.0f, 2.1f, true);
    b.right = &addPan(s, b, "Right Pan", 8.0f, 2.3f, false);
    qm::GameObject& end = s.world->createObject("End", &root.transform());
    end.transform().setPosition({6.0f, 0.1f, 0.0f});
    b.scale->leftTian = b.left;
    b.scale->rightTian = b.right;
    b.scale->endPosition = &end;
    return b;
}

// One row of the choice table. When moving is '-', target and rate are not read.
struct ChoiceCase {
    const char* what;
    bool leftIn, rightIn;
    int leftWeight, rightWeight;
    float leftOffset, rightOffset;  // from rest, before the step
    char moving;                    // 'L', 'R' or '-'
    float target;                   // the moving pan's target height
    // The share of the remaining distance covered in a single step.
    float rate;
};

// First row worked through: the left pan goes from 2.1 towards 0.1 at 0.3, which is (0.1 - 2.1) x
// 0.3 = -0.6, so it ends at 1.5 and the right one rises from 2.3 to 2.9. With equal weights and
// the left pan raised to 2.6, it moves (2.1 - 2.6) x 0.1 = -0.05 back towards rest.
TEST_F(LevelTest, TheBalanceMovesOnePanByItsChoiceOrderAndAFractionOfTheRemainingDistance) {
    // pspeed 0.3 (the character's weight), speed 0.1 (the designer weights).
    const ChoiceCase cases[] = {
        {"on the left pan", true, false, 0, 0, 0.0f, 0.0f, 'L', 0.1f, 0.3f},
        {"on both pans counts as left", true, true, 0, 5, 0.0f, 0.0f, 'L', 0.1f, 0.3f},
        {"on the right pan, whatever the weights", false, true, 5, 0, 0.0f, 0.0f, 'R', 0.1f, 0.3f},
        {"on the left pan, already sunk: it keeps converging", true, false, 0, 0, -1.5f, 1.5f, 'L', 0.1f, 0.3f},
        {"nobody, left heavier", false, false, 2, 1, 0.0f, 0.0f, 'L', 0.1f, 0.1f},
        {"nobody, right heavier", false, false, 1, 2, 0.0f, 0.0f, 'R', 0.1f, 0.1f},
        {"nobody, equal, left raised", false, false, 1, 1, 0.5f, -0.5f, 'L', 2.1f, 0.1f},
        {"nobody, equal, right raised", false, false, 1, 1, -0.5f, 0.5f, 'R', 2.3f, 0.1f},
        {"nobody, equal, both at rest", false, false, 1, 1, 0.0f, 0.0f, '-', 0.0f, 0.0f},
        {"nobody, left heavier but at the bottom", false, false, 2, 1, -2.0f, 2.0f, '-', 0.0f, 0.0f},
    };
    for (const ChoiceCase& c : cases) {
        scene.reset();
        scene = makeScene();
        Scene& s = *scene;
        Balance b = addBalance(s);
        b.scale->pspeed = 0.3f;
        steps(s, 1);  // enabled: the rest heights are recorded
        b.scale->leftWeight = c.leftWeight;
        b.scale->rightWeight = c.rightWeight;
        // Must follow the step above; moved earlier, the pans would have their displaced heights
        // recorded as rest.
        b.left->transform().setPosition({4.0f, 2.1f + c.leftOffset, 0.0f});
        b.right->transform().setPosition({8.0f, 2.3f + c.rightOffset, 0.0f});
        const float l0 = b.leftY(), r0 = b.rightY();
        b.scale->leftIn = c.leftIn;
        b.scale->rightIn = c.rightIn;
        // Called directly to get exactly one update. A world step could let the pan volumes report
        // as well and overwrite the flags just set.
        b.scale->physicsStep();
        const float dl = b.leftY() - l0, dr = b.rightY() - r0;
        SCOPED_TRACE(c.what);
        if (c.moving == '-') {
            EXPECT_EQ(dl, 0.0f);
            EXPECT_EQ(dr, 0.0f);
            continue;
        }
        const float from = c.moving == 'L' ? l0 : r0;
        const float moved = c.moving == 'L' ? dl : dr;
        const float other = c.moving == 'L' ? dr : dl;
        EXPECT_NEAR(moved, (c.target - from) * c.rate, 1e-5f);
        EXPECT_NEAR(other, -moved, 1e-5f);
        EXPECT_EQ(b.left->transform().position().x, 4.0f);
    }
}

// The end height of 2.3 equals the right pan's rest and lies above the left one's 2.1, so both the
// equal and the lower case are covered. Without this rule the left pan would be drawn upwards
// under the character.
TEST_F(LevelTest, APanWhoseRestHeightIsNotAboveTheEndHeightDoesNotSinkUnderTheCharacter) {
    scene = makeScene();
    Scene& s = *scene;
    Balance b = addBalance(s);
    steps(s, 1);
    b.scale->endPosition->transform().setPosition({6.0f, 2.3f, 0.0f});  // level with the right pan's rest
    for (bool onLeft : {true, false}) {
        b.scale->leftIn = onLeft;
        b.scale->rightIn = !onLeft;
        b.scale->physicsStep();
        EXPECT_EQ(b.leftY(), 2.1f) << onLeft;
        EXPECT_EQ(b.rightY(), 2.3f) << onLeft;
    }
}

TEST_F(LevelTest, ThePanTheCharacterStandsOnSinksGeometricallyAndTheOtherComesBackUpWhenItLeaves) {
    scene = makeScene();
    Scene& s = *scene;
    Balance b = addBalance(s);
    steps(s, 1);
    // The character's centre is 1 above its feet, so 3.2 puts them on the pan's top at 2.2.
    placeCharacter(s, 4.0f, 3.2f);  // on the left pan
    steps(s, 2);
    ASSERT_TRUE(b.scale->leftIn);
    ASSERT_FALSE(b.scale->rightIn);
    // Each step the left pan covers 10 % of its remaining height above the end height.
    float remaining = b.leftY() - 0.1f;
    // The remaining height shrinks by a factor of 0.9 a step, to about 1.5 % after 40 steps, so
    // the pan nears the end height without reaching it.
    for (int i = 0; i < 40; ++i) {
        steps(s, 1);
        const float now = b.leftY() - 0.1f;
        ASSERT_NEAR(now, remaining * 0.9f, 1e-4f) << i;
        ASSERT_GT(now, 0.0f);
        ASSERT_NEAR(b.leftY() - 2.1f, -(b.rightY() - 2.3f), 1e-4f) << "equal and opposite";
        remaining = now;
    }
    EXPECT_TRUE(s.player.collider->IsGrounded());
    // Half the pan's thickness, 0.1, plus the character's centre height of 1.0.
    EXPECT_NEAR(s.pos().y, b.leftY() + 0.1f + 1.0f, 0.02f) << "the character rides the pan down";

    // Off the scale: equal weights, the raised right pan comes down to rest and pushes the
    // left one back up by the same amounts.
    placeCharacter(s, 0.0f);
    steps(s, 2);
    ASSERT_FALSE(b.scale->leftIn);
    // At 10 % a step, 200 steps shrink a displacement of 2 to far below the tolerance.
    for (int i = 0; i < 200; ++i) steps(s, 1);
    EXPECT_NEAR(b.rightY(), 2.3f, 1e-4f);
    EXPECT_NEAR(b.leftY(), 2.1f, 1e-4f);
    EXPECT_GE(b.rightY(), 2.3f) << "never below its rest height";

    // Displaces a pan and sets a flag by hand, so the level start has both a position and a flag
    // to restore.
    b.left->transform().setPosition({4.0f, 1.0f, 0.0f});
    b.scale->rightIn = true;
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_FALSE(b.scale->rightIn);
    EXPECT_EQ(b.left->transform().position(), qm::Vec3(4.0f, 2.1f, 0.0f));
}

// The crate sits at y = 2.9, the very centre of the right pan's volume, so the flag stays false
// because of whose body it is. The character then sets the flag by standing there and clears it by
// leaving.
TEST_F(LevelTest, APanVolumeOnlyReportsTheCharactersBody) {
    scene = makeScene();
    Scene& s = *scene;
    Balance b = addBalance(s);
    steps(s, 1);
    qm::GameObject& crate = addBody(s, {8.0f, 2.9f, 0.0f}, 0);
    steps(s, 2);
    EXPECT_FALSE(b.scale->rightIn);
    s.world->destroy(crate);
    placeCharacter(s, 8.0f, 3.4f);
    steps(s, 2);
    EXPECT_TRUE(b.scale->rightIn);
    placeCharacter(s, 0.0f);
    steps(s, 2);
    EXPECT_FALSE(b.scale->rightIn);
}

}  // namespace
