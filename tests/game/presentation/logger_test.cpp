// The on-screen log: what it keeps, how each line reads and where it is drawn.
#include "game/presentation/logger.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "support/test_world.h"

namespace {

// The on-screen log is tested for its length limit, line format, listening and layout. Its lines
// are static, shared by all Logger components and by successive tests, so the fixture clears them
// before and after each one. The world is destroyed before the last clear, so its overlays are
// gone by then.
struct LoggerTest : ::testing::Test {
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    LoggerTest() { Logger::Clear(); }
    ~LoggerTest() override {
        world.reset();
        Logger::Clear();
    }
};

TEST_F(LoggerTest, TheSixthMessageEvictsTheFirstSoAtMostFiveLinesStay) {
    for (int i = 1; i <= 5; ++i) Logger::Receive(0.5f * i, "m" + std::to_string(i));
    ASSERT_EQ(Logger::Lines().size(), 5u);
    EXPECT_EQ(Logger::Lines().front(), "0.5 - m1");
    Logger::Receive(3.25f, "m6");
    ASSERT_EQ(Logger::Lines().size(), 5u);
    // The time is printed without trailing zeros: 0.5 times 2 reads as 1.
    EXPECT_EQ(Logger::Lines().front(), "1 - m2");
    EXPECT_EQ(Logger::Lines().back(), "3.25 - m6");
}

TEST_F(LoggerTest, WhileEnabledEveryLogMessageIsQueuedOnceWithTheSecondsSinceStart) {
    // No overlay exists yet, so this message must not be queued.
    qm::Log::info("before");
    auto& first = world->createObject("Overlay").addComponent<Logger>();
    world->createObject("Another Overlay").addComponent<Logger>();
    // Six frames of 0.25 s give the 1.5 in the expected line.
    for (int i = 0; i < 6; ++i) world->runFrame(0.25);
    qm::Log::warning("halfway");
    ASSERT_EQ(Logger::Lines().size(), 1u) << "one queue, one entry per message";
    EXPECT_EQ(Logger::Lines().front(), "1.5 - halfway");
    // Disabling one overlay must not stop the queue while another is still enabled.
    first.setEnabled(false);
    qm::Log::error("still heard by the other");
    EXPECT_EQ(Logger::Lines().size(), 2u);
    world.reset();
    qm::Log::info("after");
    EXPECT_EQ(Logger::Lines().size(), 2u) << "gone with its world";
}

TEST_F(LoggerTest, LinesStackOldestFirstInTheBottomHundredAndFortyPixels) {
    const qm::Rect top = Logger::LineRect(0, 1280.0f, 720.0f);
    EXPECT_EQ(top.x, 0.0f);
    EXPECT_EQ(top.y, 720.0f - 140.0f);
    EXPECT_EQ(top.width, 1280.0f);
    const qm::Rect last = Logger::LineRect(static_cast<int>(Logger::kMaxLines) - 1, 1280.0f, 720.0f);
    EXPECT_GT(last.y, top.y);
    EXPECT_LE(last.y + last.height, 720.0f);
}

}  // namespace
