#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"

typedef struct _TTF_Font TTF_Font;

namespace qm {

class Texture;

// Glyphs rendered by SDL2_ttf on demand into one texture (white, coverage in alpha), so
// any Chinese or English text can be drawn as textured quads. Needs no window.
class FontAtlas {
public:
    static constexpr int kAtlasSize = 2048;

    // The default font (see FontLocator) at `pixelSize`; null with a logged error when there is no font.
    static std::unique_ptr<FontAtlas> openDefault(int pixelSize = 48);
    static std::unique_ptr<FontAtlas> open(const std::string& path, int pixelSize);
    ~FontAtlas();

    struct Quad {
        float x0, y0, x1, y1;  // pixels, y down from the top of the first line
        Rect uv;               // atlas texture coordinates
    };
    // Lays out UTF-8 text; '\n' starts a new line. `width`/`height` get the block size.
    std::vector<Quad> layout(std::string_view utf8, float& width, float& height);
    std::shared_ptr<Texture> texture() const { return texture_; }
    int pixelSize() const { return pixelSize_; }
    int lineHeight() const { return lineHeight_; }

private:
    struct Glyph {
        Rect rect;      // pixels in the atlas
        float advance;
    };
    FontAtlas(TTF_Font* font, int pixelSize);
    const Glyph* glyph(char32_t codepoint);

    TTF_Font* font_;
    int pixelSize_;
    int lineHeight_;
    std::shared_ptr<Texture> texture_;
    std::map<char32_t, Glyph> glyphs_;
    int penX_ = 1;
    int penY_ = 1;
    int rowHeight_ = 0;
};

}  // namespace qm
