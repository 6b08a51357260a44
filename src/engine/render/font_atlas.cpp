/*
 * Rasterises glyphs on first use into one shared texture and lays text out as quads that point
 * into it. layout decodes the UTF-8 text, asks glyph for each character and advances a pen; glyph
 * answers from its cache or renders through SDL_ttf and packs the result in rows from left to
 * right. The atlas owns the font handle from open until its destructor.
 */
#include "engine/render/font_atlas.h"

#include <SDL2/SDL_ttf.h>

#include "engine/log/log.h"
#include "engine/render/font_locator.h"
#include "engine/render/texture.h"

namespace qm {

namespace {

// Next code point of UTF-8 text; invalid bytes read as U+FFFD.
char32_t nextCodepoint(std::string_view s, std::size_t& i) {
    // The caller must ensure i < s.size(). At least one byte is consumed per call, so the loop in
    // layout comes to an end.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; 0x80 to 0xBF cannot start a character and give
    // -1. For E4 B8 AD, extra is 2, the mask 0x0F leaves 4, and the two following bytes build
    // 0x4E2D.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return 0xFFFD;
        unsigned char cc = static_cast<unsigned char>(s[i]);
        // The byte that breaks the sequence is not consumed, so it is read again as the start of
        // the next character.
        if ((cc & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::openDefault(int pixelSize) {
    std::string path = FontLocator::findDefault();
    if (path.empty()) {
        Log::error("No font for text found (install fonts-wqy-microhei)");
        return nullptr;
    }
    return open(path, pixelSize);
}

std::unique_ptr<FontAtlas> FontAtlas::open(const std::string& path, int pixelSize) {
    // The library is started once, by the first atlas that needs it.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error(std::string("Cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    if (!font) {
        Log::error("Cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    return std::unique_ptr<FontAtlas>(new FontAtlas(font, pixelSize));
}

FontAtlas::FontAtlas(TTF_Font* font, int pixelSize)
    : font_(font), pixelSize_(pixelSize), lineHeight_(TTF_FontLineSkip(font)),
      texture_(std::make_shared<Texture>("font", kAtlasSize, kAtlasSize)) {}

FontAtlas::~FontAtlas() {
    TTF_CloseFont(font_);
}

// Failures are cached too: a glyph that could not be rendered or placed keeps an empty rect, moves
// the pen by its advance and is not tried again.
const FontAtlas::Glyph* FontAtlas::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    Glyph g{{0, 0, 0, 0}, 0.0f};
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = static_cast<float>(advance);
    // Blanks only move the pen; they take no room in the atlas.
    if (cp == ' ' || cp == '\t' || cp == 0x3000) {
        if (cp == '\t') g.advance *= 4.0f;
        return &glyphs_.emplace(cp, g).first->second;
    }
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
    if (raw) {
        // RGBA32 fixes the byte order in memory on every platform, so alpha is the fourth byte in
        // the copy below.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (s) {
            // Starts a new row below the tallest glyph of the current one. The one-pixel gaps keep
            // neighbours from bleeding in when the texture is filtered.
            if (penX_ + s->w + 1 >= kAtlasSize) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + s->h + 1 < kAtlasSize) {
                auto& px = texture_->editPixels();
                SDL_LockSurface(s);
                for (int y = 0; y < s->h; ++y) {
                    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
                    for (int x = 0; x < s->w; ++x) {
                        std::size_t i = (static_cast<std::size_t>(penY_ + y) * kAtlasSize + penX_ + x) * 4;
                        // White with the coverage in alpha, so the vertex colour alone decides the
                        // text's colour.
                        px[i] = px[i + 1] = px[i + 2] = 255;
                        px[i + 3] = row[x * 4 + 3];
                    }
                }
                SDL_UnlockSurface(s);
                g.rect = {static_cast<float>(penX_), static_cast<float>(penY_), static_cast<float>(s->w),
                          static_cast<float>(s->h)};
                penX_ += s->w + 1;
                rowHeight_ = std::max(rowHeight_, s->h);
                if (g.advance <= 0.0f) g.advance = static_cast<float>(s->w);
            }
            SDL_FreeSurface(s);
        }
    }
    return &glyphs_.emplace(cp, g).first->second;
}

std::vector<FontAtlas::Quad> FontAtlas::layout(std::string_view text, float& width, float& height) {
    std::vector<Quad> out;
    float x = 0.0f, y = 0.0f;
    width = 0.0f;
    // Turns atlas pixels into texture coordinates from 0 to 1.
    const float inv = 1.0f / kAtlasSize;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = nextCodepoint(text, i);
        if (cp == '\n') {
            width = std::max(width, x);
            x = 0.0f;
            y += lineHeight_;
            continue;
        }
        const Glyph* g = glyph(cp);
        // Blanks have an empty rect and produce no quad, so there can be fewer quads than
        // characters.
        if (g->rect.width > 0 && g->rect.height > 0)
            out.push_back({x, y, x + g->rect.width, y + g->rect.height,
                           {g->rect.x * inv, g->rect.y * inv, g->rect.width * inv, g->rect.height * inv}});
        x += g->advance;
    }
    // The last line has no newline to record its width. Empty text yields width 0 and the height
    // of one line; "a\nb" yields two.
    width = std::max(width, x);
    height = y + lineHeight_;
    return out;
}

}  // namespace qm
