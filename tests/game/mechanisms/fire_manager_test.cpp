/*
 * Checks a row of fireballs that stands still until its flag is set, then flies left by a fixed
 * distance each physics step and drops once far enough behind the character. A level start stops
 * the row and restores its positions. Helpers build the row from a list of x positions and read a
 * fireball's position back by index.
 */
#include "game/mechanisms/fire_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

FireManager& addRow(Scene& s, const std::vector<float>& xs, float endX) {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& root = s.world->createObject("Fire Row");
    auto& row = root.addComponent<FireManager>();
    row.endX = endX;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        qm::GameObject& ball = s.world->createObject("Fireball " + std::to_string(i), &root.transform());
        ball.transform().setPosition({xs[i], 1.5f, 0.0f});
        // Filled in the order of xs, so index i in the row is the fireball that started at xs[i].
        row.bullet.emplace_back(&ball);
    }
    return row;
}

qm::Vec3 at(const FireManager& row, std::size_t i) { return row.bullet[i]->transform().position(); }

TEST_F(LevelTest, AFireballFliesLeftEveryStepUntilItIsEndXBehindTheCharacterThenDropsAndStays) {
    scene = makeScene();
    Scene& s = *scene;
    FireManager& row = addRow(s, {10.0f, 12.0f}, 3.0f);
    steps(s, 5);
    EXPECT_EQ(at(row, 0).x, 10.0f) << "stopped until a switch starts it";

    row.auto_ = true;
    // The character stands still at x = 0, so the drop line is x = -3: the first fireball
    // needs 26 steps of 0.5 to reach it and drops in the 27th.
    for (int step = 1; step <= 26; ++step) {
        steps(s, 1);
        ASSERT_NEAR(at(row, 0).x, 10.0f - 0.5f * static_cast<float>(step), kTol) << step;
        ASSERT_EQ(at(row, 0).y, 1.5f);
    }
    steps(s, 1);
    EXPECT_NEAR(at(row, 0).x, -3.0f, kTol);
    // The drop is 100 units straight down, from 1.5 to -98.5, with x left at the line.
    EXPECT_NEAR(at(row, 0).y, -98.5f, kTol);
    // After 27 steps it has flown 13.5 units, from 12 to -1.5.
    EXPECT_NEAR(at(row, 1).x, -1.5f, kTol) << "the second one is still on its way";
    // The second fireball needs 30 steps to reach -3 and drops in the 31st, well within these 60
    // more.
    steps(s, 60);
    EXPECT_NEAR(at(row, 0).y, -98.5f, kTol) << "a dropped fireball stays where it fell";
    EXPECT_NEAR(at(row, 1).x, -3.0f, kTol);
    EXPECT_NEAR(at(row, 1).y, -98.5f, kTol);

    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_FALSE(row.auto_);
    EXPECT_EQ(at(row, 0), qm::Vec3(10.0f, 1.5f, 0.0f));
    EXPECT_EQ(at(row, 1), qm::Vec3(12.0f, 1.5f, 0.0f));
    // Stepping again shows that the row really is stopped, not just moved back.
    steps(s, 5);
    EXPECT_EQ(at(row, 1).x, 12.0f);
}

TEST_F(LevelTest, AFireRowUsesItsFirstFourFireballsAndReportsMore) {
    scene = makeScene();
    Scene& s = *scene;
    qm::LogCapture log;
    FireManager& row = addRow(s, {10.0f, 11.0f, 12.0f, 13.0f, 14.0f}, 3.0f);
    steps(s, 1);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "FireManager Fire Row: 5 fireballs, only the first 4 are used"));
    row.auto_ = true;
    steps(s, 2);
    // Two steps of 0.5 take the fourth from 13 to 12, while the fifth never leaves 14.
    EXPECT_NEAR(at(row, 3).x, 12.0f, kTol);
    EXPECT_EQ(at(row, 4).x, 14.0f);
}

}  // namespace
