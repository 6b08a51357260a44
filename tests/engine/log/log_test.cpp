/*
 * Checks that messages sent through the static Log calls reach a capture with text and level
 * intact, and that a listener stops receiving once removed by its id.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/log/log_capture.h"

namespace qm {
namespace {

TEST(LogTest, CaptureKeepsExactUtf8TextsAndLevels) {
    LogCapture capture;
    Log::info("hello");
    Log::warning("已开启震动");
    Log::error("Missing references on CapsuleVolumeIntegrity");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "已开启震动"));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "Missing references on CapsuleVolumeIntegrity"));
    EXPECT_EQ(capture.count(LogLevel::Info), 1);
    EXPECT_STREQ(logLevelName(LogLevel::Warning), "warning");
}

TEST(LogTest, ListenerRemovedStopsReceiving) {
    int calls = 0;
    int id = Log::addListener([&](LogLevel, std::string_view) { ++calls; });
    Log::info("one");
    // The callback refers to the local calls, so it has to be removed before the test returns.
    Log::removeListener(id);
    Log::info("two");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace qm
