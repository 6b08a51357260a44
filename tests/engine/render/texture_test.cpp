#include <gtest/gtest.h>

#include "engine/render/texture.h"

namespace qm {
namespace {

// Opacity decides which draws may skip blending, so a stale answer would show as holes.
TEST(TextureTest, OpacityFollowsThePixelsAndRowsOutsideAreNotOpaque) {
    Texture t("t", 2, 3, [](std::vector<std::uint8_t>& rgba) {
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        rgba[3] = 0;  // the top left pixel is clear
    });
    EXPECT_FALSE(t.opaque());
    EXPECT_FALSE(t.rowsOpaque(0, 2));
    EXPECT_TRUE(t.rowsOpaque(1, 2));
    EXPECT_FALSE(t.rowsOpaque(1, 3));
    EXPECT_FALSE(t.rowsOpaque(-1, 1));
    EXPECT_FALSE(t.rowsOpaque(2, 1));
    t.setPixel(0, 0, Color(1, 1, 1, 1));
    EXPECT_TRUE(t.opaque());
    t.editPixels()[7] = 254;
    EXPECT_FALSE(t.opaque());
    t.adoptPixels(std::vector<std::uint8_t>(2 * 3 * 4, 255));
    EXPECT_TRUE(t.opaque());
}

}  // namespace
}  // namespace qm
