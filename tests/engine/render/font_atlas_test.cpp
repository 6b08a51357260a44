/*
 * Lays out mixed, two-line and broken text with the machine's default font and checks the quads,
 * the measured size and the atlas pixels, skipping where no such font opens.
 */
#include <gtest/gtest.h>

#include "engine/render/font_atlas.h"
#include "engine/render/texture.h"

namespace qm {
namespace {

TEST(FontAtlasTest, LaysOutChineseAndEnglishIntoTheAtlas) {
    auto font = FontAtlas::openDefault(32);
    if (!font) GTEST_SKIP() << "no font with Chinese glyphs on this machine";
    float w = 0, h = 0;
    auto quads = font->layout("检查点 Checkpoint", w, h);
    // every visible glyph has a quad; the space has none
    EXPECT_EQ(quads.size(), 13u);
    EXPECT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(h, static_cast<float>(font->lineHeight()));
    for (std::size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].x0, quads[i - 1].x0);

    float w2 = 0, h2 = 0;
    // 2 + 4 glyphs give 6 quads, as the line break has none; two[2] is the m that starts the
    // second line, and y grows downwards.
    auto two = font->layout("月光\nmoth", w2, h2);
    EXPECT_EQ(two.size(), 6u);
    EXPECT_FLOAT_EQ(h2, 2.0f * font->lineHeight());
    EXPECT_GT(two[2].y0, two[0].y0) << "the second line sits below the first";

    // glyph coverage landed in the texture's alpha
    const Texture& t = *font->texture();
    // The uv rectangle is in fractions of the atlas, so it is scaled by the texture's size to walk
    // the glyph's texels.
    const auto& q = quads.front();
    bool inked = false;
    for (int y = static_cast<int>(q.uv.y * t.height()); y < static_cast<int>((q.uv.y + q.uv.height) * t.height()); ++y)
        for (int x = static_cast<int>(q.uv.x * t.width()); x < static_cast<int>((q.uv.x + q.uv.width) * t.width()); ++x)
            inked = inked || t.pixel(x, y).a > 0.5f;
    EXPECT_TRUE(inked);
}

TEST(FontAtlasTest, BadUtf8BecomesReplacementGlyphsInsteadOfFailing) {
    auto font = FontAtlas::openDefault(24);
    if (!font) GTEST_SKIP() << "no font on this machine";
    float w = 0, h = 0;
    // The bytes ff and fe never occur in UTF-8. The literal is split because b is a hex digit and
    // would be read as part of the escape.
    auto quads = font->layout(std::string("a\xff\xfe" "b"), w, h);
    EXPECT_GE(quads.size(), 2u);
    EXPECT_GT(w, 0.0f);
}

}  // namespace
}  // namespace qm
