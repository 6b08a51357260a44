/*
 * Checks the arithmetic that centres a window on a desktop against hand-worked positions, and that
 * the screenshot folder is built from XDG_DATA_HOME.
 */
#include "game/ui/window_mod.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/ui/capture_shoot.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

TEST(WindowModTest, CentresBySinglePrecisionHalvesTruncatedTowardsZero) {
    struct Case {
        int W, H, w, h, x, y;
    };
    // For 1366x768 the halves give 683 - 640 = 43 and 384 - 360 = 24. In the last row 511.5 - 640
    // = -128.5 must become -128; rounding down would give -129.
    const Case cases[] = {{1920, 1080, 1280, 720, 320, 180},
                          {1366, 768, 1280, 720, 43, 24},
                          {1280, 720, 1280, 720, 0, 0},
                          {1023, 599, 1280, 720, -128, -60}};
    for (const Case& c : cases) {
        int x = 0, y = 0;
        WindowMod::CentredPosition(c.W, c.H, c.w, c.h, x, y);
        EXPECT_EQ(x, c.x) << c.W << "x" << c.H;
        EXPECT_EQ(y, c.y) << c.W << "x" << c.H;
    }
    World headless;
    EXPECT_FALSE(WindowMod::Juzhong(headless, 1280, 720));  // no desktop window to move
}

TEST(CaptureShootTest, ScreenshotsGoUnderTheUsersDataDirectory) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because a later setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(CaptureShoot::Folder(), dir.path() / "quillmoth" / "screenshots");
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace qm
