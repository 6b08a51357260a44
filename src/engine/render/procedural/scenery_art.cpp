/*
 * Paints ground fills, top strips, decoration sheets, backdrop layers and level cards, and lists
 * them as ArtPiece entries. SceneryArt::pieces() pairs painter functions with names, sizes and
 * pivots; piece() and levelCard() wrap them in callbacks that create a SceneryImage, paint it and
 * copy it to the canvas, so the work happens when a callback runs. Painters mostly fill pixels
 * through img.each first and add strokes afterwards, because such a fill writes over what is
 * there. Coordinates have y up from the bottom edge. Variation goes through rnd() with fixed
 * seeds, so changing one seed reshuffles the strokes that use it and leaves the others alone.
 */
#include "engine/render/procedural/scenery_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/mathf.h"
#include "engine/render/procedural/noise.h"
#include "engine/render/procedural/scenery_paint.h"
#include "engine/render/scenery.h"

namespace qm {

namespace {

using scenery_noise::periodic;
using scenery_noise::periodicFbm;

// Gives item i a repeatable random value: k tells its properties apart, such as position, length
// or shade, and seed separates groups of strokes. Callers treat the result as a fraction from 0 to
// 1. The same three arguments give the same value again, which some painters use to draw a second
// stroke of identical size.
float rnd(int i, int k, std::uint32_t seed) { return noise::hash(i, k, seed); }
// Linear and not clamped, so a t above 1 goes past hi: between(5, 17, 1.2) is 19.4. Some callers
// add an offset to t and count on this.
float between(float lo, float hi, float t) { return lo + (hi - lo) * t; }
// The weight is clamped here, so callers can pass raw expressions such as (clump - 0.55) * 3 and
// get plain a below the threshold and plain b once it passes 1.
Color mix(Color a, Color b, float t) { return Color::lerpUnclamped(a, b, mathf::clamp01(t)); }
Color opaque(Color c) { return c.withAlpha(1.0f); }

// ---- skins: the fill of solid boxes (tiling both ways) --------------------------------------

void forestEarth(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    const Color deep = Color::rgb8(30, 23, 36), warm = Color::rgb8(60, 43, 54), clay = Color::rgb8(74, 54, 62);
    // u and v run from 0 to 6 across the tile and the noise repeats every 6 cells, so opposite
    // edges meet. The clump noise runs at half the rate with period 3, and its 3.1 offset slides
    // the pattern without changing the period. A change to one of these rates needs the same
    // change to its period, or a seam appears.
    img.each([&](int x, int y, Color& p) {
        const float u = x * 6.0f / w, v = y * 6.0f / h;
        const float n = periodicFbm(u, v, 6, 6, 21u, 4);
        const float clump = periodicFbm(u * 0.5f + 3.1f, v * 0.5f, 3, 3, 22u, 3);
        // The gain above 1 raises the contrast: n = 0.5 still gives a weight of 0.5, but below
        // about 0.12 the soil is plain deep and above about 0.88 plain warm. Clay sets in where
        // clump passes 0.55 and is full at about 0.88.
        Color c = mix(deep, warm, n * 1.3f - 0.15f);
        c = mix(c, clay, (clump - 0.55f) * 3.0f);
        p = opaque(c);
    });
    // root threads wandering through the soil
    for (int i = 0; i < 9; ++i) {
        const float x = rnd(i, 0, 23u) * w, y = rnd(i, 1, 23u) * h;
        const float dx = between(-90, 90, rnd(i, 2, 23u)), dy = between(-40, 40, rnd(i, 3, 23u));
        const float r = between(1.0f, 2.6f, rnd(i, 4, 23u));
        const Color root = Color::rgb8(88, 62, 66);
        // Every root is two strokes: a tapering body, then a thin translucent lighter one raised
        // by 0.6 r at its start and middle, which reads as light on the upper side. Both take the
        // same bend, so they stay together.
        img.curve(x, y, x + dx * 0.5f + between(-30, 30, rnd(i, 5, 23u)), y + dy * 0.5f + 20, x + dx, y + dy, r, r * 0.4f,
                  root, 1.2f);
        img.curve(x, y + r * 0.6f, x + dx * 0.5f, y + dy * 0.5f + 20 + r * 0.6f, x + dx, y + dy + r * 0.3f, r * 0.35f,
                  0.2f, Color::rgb8(128, 96, 100, 150), 1.0f);
    }
    // pebbles with a moonlit top
    for (int i = 0; i < 26; ++i) {
        const float x = rnd(i, 0, 24u) * w, y = rnd(i, 1, 24u) * h;
        const float rx = between(3.0f, 8.0f, rnd(i, 2, 24u)), ry = rx * between(0.55f, 0.85f, rnd(i, 3, 24u));
        const float ang = between(-25, 25, rnd(i, 4, 24u));
        // The dark ellipse is 1.2 pixels larger and 1 pixel lower than the pebble, so it stays
        // visible as a rim that is thicker underneath. The highlight comes last, up and to the
        // left of the centre.
        img.ellipse(x, y - 1.0f, rx + 1.2f, ry + 1.2f, ang, Color::rgb8(22, 16, 26, 200), 1.5f);
        img.ellipse(x, y, rx, ry, ang, Color::rgb8(82, 76, 100));
        img.ellipse(x - rx * 0.15f, y + ry * 0.3f, rx * 0.6f, ry * 0.45f, ang, Color::rgb8(124, 116, 146, 170), 1.5f);
    }
    for (int i = 0; i < 160; ++i)
        img.disc(rnd(i, 0, 25u) * w, rnd(i, 1, 25u) * h, between(0.5f, 1.3f, rnd(i, 2, 25u)),
                 Color::rgb8(110, 90, 104, 120));
}

void caveRock(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    const Color dark = Color::rgb8(32, 36, 56), mid = Color::rgb8(58, 64, 90), light = Color::rgb8(80, 88, 116);
    img.each([&](int x, int y, Color& p) {
        // The warp uses 4 noise cells per tile, the grain 16 (4 * 4) and the cracks 6 (4 * 1.5),
        // each with a period to match, so the rock closes at the tile's edges.
        const float u = x * 4.0f / w, v = y * 4.0f / h;
        const float warp = periodicFbm(u, v, 4, 4, 31u, 3);
        // strata: a whole number of bands per tile, bent by the warp
        const float band = 0.5f + 0.5f * std::sin((v / 4.0f * 7.0f + warp * 1.4f) * 2.0f * mathf::kPi);
        const float grain = periodicFbm(u * 4.0f, v * 4.0f, 16, 16, 32u, 3);
        // Band and grain share one weight: at 0.5 each it is 0.35 + 0.3 - 0.2 = 0.45. The grain
        // then adds light spots of its own above 0.62.
        Color c = mix(dark, mid, band * 0.7f + grain * 0.6f - 0.2f);
        c = mix(c, light, (grain - 0.62f) * 3.0f);
        // cracks where a second noise crosses the middle
        const float crack = std::fabs(periodicFbm(u * 1.5f + 7.0f, v * 1.5f, 6, 6, 33u, 3) - 0.5f);
        // The weight is 1 where the noise is exactly 0.5 and reaches 0 at a distance of 0.025,
        // which turns the noise's middle contour into a thin dark line. The factor 40 is 1 /
        // 0.025, so a wider crack needs both numbers changed.
        c = mix(c, Color::rgb8(18, 20, 34), (0.025f - crack) * 40.0f);
        p = opaque(c);
    });
    // crystal glints
    for (int i = 0; i < 30; ++i) {
        const float x = rnd(i, 0, 34u) * w, y = rnd(i, 1, 34u) * h;
        const bool cyan = rnd(i, 2, 34u) > 0.4f;
        const Color c = cyan ? Color::rgb8(120, 230, 230) : Color::rgb8(190, 150, 255);
        img.glow(x, y, 5.0f, c.withAlpha(0.35f));
        img.disc(x, y, between(0.6f, 1.3f, rnd(i, 3, 34u)), c.withAlpha(0.9f));
    }
}

void canopyBark(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    const Color dark = Color::rgb8(38, 30, 40), mid = Color::rgb8(66, 52, 62), light = Color::rgb8(96, 78, 86);
    img.each([&](int x, int y, Color& p) {
        // Two cells across against 16 up make noise cells of 128 by 16 pixels on a 256 pixel tile,
        // so the grain is stretched along x, the way the branch runs. The streaks and fissures
        // rescale u and v, and their periods (8 by 8 and 4 by 12) are rescaled to match.
        const float u = x * 2.0f / w, v = y * 16.0f / h;
        const float grain = periodicFbm(u, v, 2, 16, 41u, 4);
        const float streak = periodicFbm(u * 4.0f, v * 0.5f, 8, 8, 42u, 2);
        Color c = mix(dark, mid, grain * 1.5f - 0.3f);
        c = mix(c, light, (streak - 0.6f) * 2.5f);
        // fissures running along the branch
        const float fis = std::fabs(periodicFbm(u * 2.0f + 5.0f, v * 0.75f, 4, 12, 43u, 3) - 0.5f);
        // The same contour trick as the cracks in caveRock, but the weight peaks at 0.03 * 30 =
        // 0.9, so a little of the bark colour shows through even in the middle of a fissure.
        c = mix(c, Color::rgb8(22, 16, 24), (0.03f - fis) * 30.0f);
        p = opaque(c);
    });
    // knots
    for (int i = 0; i < 4; ++i) {
        const float x = rnd(i, 0, 44u) * w, y = rnd(i, 1, 44u) * h;
        const float r = between(7.0f, 12.0f, rnd(i, 2, 44u));
        // A knot is three nested ellipses, dark, light and dark again, so they must be drawn from
        // the largest to the smallest.
        img.ellipse(x, y, r * 1.6f, r, 0.0f, Color::rgb8(30, 22, 30, 220), 2.0f);
        img.ellipse(x, y + 1.0f, r * 1.1f, r * 0.6f, 0.0f, Color::rgb8(84, 66, 74), 1.5f);
        img.ellipse(x, y, r * 0.5f, r * 0.28f, 0.0f, Color::rgb8(26, 18, 26), 1.5f);
    }
    // moss patches
    for (int i = 0; i < 10; ++i) {
        const float x = rnd(i, 0, 45u) * w, y = rnd(i, 1, 45u) * h;
        // A patch has 6 discs and the index steps by 7 for each patch, so no two discs share a
        // hash index and the patches differ in shape.
        for (int k = 0; k < 6; ++k)
            img.disc(x + between(-14, 14, rnd(i * 7 + k, 2, 45u)), y + between(-5, 5, rnd(i * 7 + k, 3, 45u)),
                     between(3, 7, rnd(i * 7 + k, 4, 45u)), Color::rgb8(58, 96, 80, 90), 3.0f);
    }
}

// ---- skins: the strip along exposed tops ----------------------------------------------------
// 256 x 64: four units wide, one tall, the face 0.7 up from the strip's bottom.

constexpr float kFaceY = 64.0f * 0.7f;

// A soft band fading downwards from the face into the fill.
void topShade(SceneryImage& img, Color lip, float lipDepth, Color shade, float shadeDepth, std::uint32_t seed) {
    // Writes the strip's first layer: rows above the face stay untouched, the top lipDepth pixels
    // blend from lip into shade, and the shade's alpha fades to nothing at shadeDepth. The callers
    // pass depths of 34 to 40, less than the 42.8 pixels that remain below the lowest edge, so the
    // fade ends before the strip does and leaves no hard line.
    const int w = img.width();
    img.each([&](int x, int y, Color& p) {
        // The face is nibbled down by up to 2 pixels. One noise cell is 16 pixels and the period
        // is the number of such cells in the width, so the edge joins up when the strip repeats.
        const float edge = kFaceY - 2.0f * periodic(x / 16.0f, 0.5f, w / 16, 1, seed);
        const float below = edge - (y + 0.5f);
        if (below < 0.0f) return;
        // With a shade alpha of 150 / 255, about 0.59, and a depth of 40, a pixel 20 below the
        // edge gets about 0.29.
        Color c = shade.withAlpha(shade.a * mathf::clamp01(1.0f - below / shadeDepth));
        if (below < lipDepth) {
            const float t = below / lipDepth;
            // Squaring t keeps the lip colour strong near the face: halfway down the lip the shade
            // has a weight of 0.25, not 0.5. The max in the next line stops alpha from falling
            // faster than the lip's own fade.
            c = mix(lip, c, t * t);
            c.a = std::max(c.a, lip.a * (1.0f - t));
        }
        p = c;
    });
}

void forestTop(SceneryImage& img) {
    const int w = img.width();
    topShade(img, Color::rgb8(74, 124, 98), 9.0f, Color::rgb8(16, 10, 20, 150), 40.0f, 51u);
    // the turf's lit upper edge
    img.each([&](int x, int y, Color& p) {
        // Repeats the edge formula of topShade with the same seed, 51, so the bright line follows
        // the same bumps. The two have to change together.
        const float edge = kFaceY - 2.0f * periodic(x / 16.0f, 0.5f, w / 16, 1, 51u);
        const float d = edge - (y + 0.5f);
        if (d >= 0.0f && d < 2.5f) p = mix(p, Color::rgb8(140, 196, 150), 1.0f - d / 2.5f).withAlpha(1.0f);
    });
    // roots hanging into the soil under the turf
    for (int i = 0; i < 10; ++i) {
        const float x = rnd(i, 0, 52u) * w;
        const float len = between(12, 30, rnd(i, 1, 52u));
        // These start 7 pixels under the face and reach at most 30 further down, so the lowest tip
        // is at about y = 7.8 and stays within the strip.
        img.curve(x, kFaceY - 7, x + between(-8, 8, rnd(i, 2, 52u)), kFaceY - 7 - len * 0.5f,
                  x + between(-12, 12, rnd(i, 3, 52u)), kFaceY - 7 - len, 1.6f, 0.3f, Color::rgb8(96, 70, 72, 200), 1.0f);
    }
    // grass blades, moonlit at the tips
    for (int i = 0; i < 190; ++i) {
        const float x = rnd(i, 0, 53u) * w;
        // Multiplying two random values favours short blades. The added 0.2 takes the weight to
        // between 0.2 and 1.2, so heights run from 7.4 to 19.4; the tallest tip is near y = 61.7
        // and still fits the 64 pixel strip.
        const float hgt = between(5.0f, 17.0f, rnd(i, 1, 53u) * rnd(i, 4, 53u) + 0.2f);
        const float lean = between(-6.0f, 6.0f, rnd(i, 2, 53u));
        const float shade = rnd(i, 3, 53u);
        const Color base = mix(Color::rgb8(46, 96, 76), Color::rgb8(74, 140, 100), shade);
        const float by = kFaceY - 2.5f;
        img.curve(x, by, x + lean * 0.3f, by + hgt * 0.6f, x + lean, by + hgt, 1.4f, 0.25f, base, 1.0f);
        // A second, thinner stroke covers the upper 40% of the blade and ends at the same tip, so
        // the light part sits on the blade whichever way it leans.
        img.curve(x + lean * 0.6f, by + hgt * 0.6f, x + lean * 0.85f, by + hgt * 0.85f, x + lean, by + hgt, 0.7f, 0.2f,
                  Color::rgb8(170, 220, 180, 200), 1.0f);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = rnd(i, 0, 54u) * w, y = kFaceY + between(4, 14, rnd(i, 1, 54u));
        img.glow(x, y, 4.0f, Color::rgb8(200, 240, 255, 140));
        img.disc(x, y, 0.8f, Color::rgb8(230, 250, 255));
    }
}

void caveTop(SceneryImage& img) {
    const int w = img.width();
    // The lip is 4 pixels deep here against 9 for the forest, so the edge reads as a thin stone
    // rim and the moss drawn next provides the colour.
    topShade(img, Color::rgb8(98, 108, 138), 4.0f, Color::rgb8(8, 10, 20, 150), 36.0f, 61u);
    // glowing moss cushions along the face
    for (int i = 0; i < 46; ++i) {
        const float x = rnd(i, 0, 62u) * w;
        const float r = between(2.0f, 6.0f, rnd(i, 1, 62u));
        const Color moss = mix(Color::rgb8(40, 120, 104), Color::rgb8(80, 190, 160), rnd(i, 2, 62u));
        // Centres rise with the radius, by 0.3 r for the cushion and 0.55 r for its highlight, so
        // bigger cushions swell upwards from the face while their lower part covers it.
        img.disc(x, kFaceY - 1.0f + r * 0.3f, r, moss, 1.2f);
        img.disc(x - r * 0.2f, kFaceY - 0.5f + r * 0.55f, r * 0.5f, Color::rgb8(150, 240, 210, 150), 1.2f);
    }
    for (int i = 0; i < 14; ++i) {
        const float x = rnd(i, 0, 63u) * w, y = kFaceY + between(1, 6, rnd(i, 1, 63u));
        img.glow(x, y, 5.0f, Color::rgb8(120, 255, 220, 120));
        img.disc(x, y, 0.9f, Color::rgb8(210, 255, 240));
    }
    // thin hanging threads of moss below the lip
    for (int i = 0; i < 12; ++i) {
        const float x = rnd(i, 0, 64u) * w;
        const float len = between(6, 16, rnd(i, 1, 64u));
        img.segment(x, kFaceY - 3, x + between(-2, 2, rnd(i, 2, 64u)), kFaceY - 3 - len, 1.0f, 0.3f,
                    Color::rgb8(60, 150, 130, 150), 1.0f);
    }
}

void canopyTop(SceneryImage& img) {
    const int w = img.width();
    topShade(img, Color::rgb8(130, 106, 112), 3.5f, Color::rgb8(14, 8, 16, 140), 34.0f, 71u);
    // moss along the branch's back
    for (int i = 0; i < 40; ++i) {
        const float x = rnd(i, 0, 72u) * w;
        img.disc(x, kFaceY - 1.0f, between(2.0f, 4.5f, rnd(i, 1, 72u)), Color::rgb8(64, 110, 88, 220), 1.5f);
    }
    // small leaves sprouting from it
    for (int i = 0; i < 48; ++i) {
        const float x = rnd(i, 0, 73u) * w;
        const float len = between(4.0f, 9.0f, rnd(i, 1, 73u));
        // Angles are in degrees with 90 pointing straight up, so leaves fan out by up to 50
        // degrees to either side. The ellipse takes the same angle as the stem and so lies along
        // it. The longest leaf ends about 14 pixels above the face, below the strip's top.
        const float ang = between(40.0f, 140.0f, rnd(i, 2, 73u));
        const float rad = ang * mathf::kDeg2Rad;
        const float cx = x + std::cos(rad) * len, cy = kFaceY + std::sin(rad) * len;
        const Color leaf = mix(Color::rgb8(56, 112, 84), Color::rgb8(112, 180, 124), rnd(i, 3, 73u));
        img.segment(x, kFaceY - 1, cx, cy, 0.6f, 0.4f, Color::rgb8(60, 90, 70), 1.0f);
        img.ellipse(cx, cy, len * 0.55f, len * 0.25f, ang, leaf, 1.0f);
        img.ellipse(cx, cy + 0.6f, len * 0.3f, len * 0.08f, ang, Color::rgb8(180, 230, 190, 150), 1.0f);
    }
}

// ---- decorations: 4 x 2 cells of 128 pixels, standing on the cell's bottom centre or ------
// hanging from its top centre.

constexpr float kCell = static_cast<float>(SceneryArt::kDecorCell);

// Paints in the local coordinates of one decoration cell by adding (ox, oy) to each position and
// passing sizes, angles and colours on unchanged. It holds a reference to the image, so it must
// not outlive it, and it carries no clip of its own: the clip is a setting of the image made by
// cellAt.
struct Cell {
    SceneryImage& img;
    float ox;
    float oy;
    void disc(float x, float y, float r, Color c, float s = 1.0f) const { img.disc(ox + x, oy + y, r, c, s); }
    void ellipse(float x, float y, float rx, float ry, float deg, Color c, float s = 1.0f) const {
        img.ellipse(ox + x, oy + y, rx, ry, deg, c, s);
    }
    void segment(float ax, float ay, float bx, float by, float ra, float rb, Color c, float s = 1.0f) const {
        img.segment(ox + ax, oy + ay, ox + bx, oy + by, ra, rb, c, s);
    }
    void curve(float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb, Color c, float s = 1.0f) const {
        img.curve(ox + ax, oy + ay, ox + cx, oy + cy, ox + bx, oy + by, ra, rb, c, s);
    }
    void glow(float x, float y, float r, Color c) const { img.glow(ox + x, oy + y, r, c); }
    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c, float s = 1.0f) const {
        img.triangle(ox + ax, oy + ay, ox + bx, oy + by, ox + cx, oy + cy, c, s);
    }
};

// Cell k of the atlas with its origin at the bottom centre (x 0 in the middle).
Cell cellAt(SceneryImage& img, int k) {
    // Cells count left to right from the top row, while y runs up, so the row is flipped. Cell 5
    // is column 1 of row 1: its origin lands at x = 128 + 64 = 192, y = 0. Cell 1 sits in the row
    // above, at y = 128.
    const int col = k % SceneryArt::kDecorColumns;
    const int row = k / SceneryArt::kDecorColumns;  // row 0 at the top of the texture
    const float oy = (SceneryArt::kDecorRows - 1 - row) * kCell;
    // A clear pixel around each cell, so filtering never picks up a neighbour's strokes.
    const int c = SceneryArt::kDecorCell;
    // The clip stays on the image until the next call replaces it, so a cell has to be finished
    // before the next one is requested. For cell 5 it runs from (129, 1) to (255, 127).
    img.clip(col * c + 1, static_cast<int>(oy) + 1, (col + 1) * c - 1, static_cast<int>(oy) + c - 1);
    return {img, col * kCell + kCell * 0.5f, oy};
}

void fern(const Cell& c, std::uint32_t seed, Color dark, Color light) {
    // Seven fronds fan out with t from -1 to 1. The middle one is the longest, up to 110 pixels,
    // and the outer ones are both shorter and lower: at t = 1 the length is at most 90 and the tip
    // is at 55% of it.
    for (int f = 0; f < 7; ++f) {
        const float t = (f - 3) / 3.0f;
        const float len = between(70.0f, 110.0f, 1.0f - std::fabs(t) * 0.5f) * between(0.85f, 1.0f, rnd(f, 0, seed));
        const float ex = t * 56.0f, ey = len * (1.0f - std::fabs(t) * 0.45f);
        const float cx = t * 18.0f, cy = len * 0.8f;
        c.curve(0, 2, cx, cy, ex, ey, 2.2f, 0.5f, dark, 1.2f);
        for (int k = 1; k < 9; ++k) {
            const float s = k / 9.0f, u = 1.0f - s;
            // Evaluates the frond's own quadratic curve at s so the leaflets sit on the stroke.
            // The 2 * u * u term is the start height of 2; x starts at 0 and has no such term. A
            // change to the curve above must be repeated here.
            const float px = cx * 2 * u * s + ex * s * s, py = 2 * u * u + cy * 2 * u * s + ey * s * s;
            // Leaflets shrink towards the tip, from about 12 pixels at s = 1/9 to about 5 at s =
            // 8/9, and the colour lightens along the way. The two ellipses form a pair, one on
            // each side of the stem.
            const float size = 13.0f * (1.0f - s * 0.7f);
            const Color leaf = mix(dark, light, 0.3f + s * 0.7f);
            c.ellipse(px - size * 0.45f, py + 1, size * 0.5f, size * 0.18f, 160.0f - t * 30.0f, leaf);
            c.ellipse(px + size * 0.45f, py + 1, size * 0.5f, size * 0.18f, 20.0f - t * 30.0f, leaf);
        }
    }
}

void grassClump(const Cell& c, std::uint32_t seed, Color dark, Color light) {
    for (int i = 0; i < 26; ++i) {
        const float x = between(-26, 26, rnd(i, 0, seed));
        const float hgt = between(30, 90, rnd(i, 1, seed));
        // Blades lean away from the middle in proportion to x, and their feet are pulled in to
        // half of x, so the clump spreads like a fan. The farthest tip is 26 * 1.9 + 14, about 63
        // pixels out, right at the cell's clip.
        const float lean = x * 0.9f + between(-14, 14, rnd(i, 2, seed));
        const Color col = mix(dark, light, rnd(i, 3, seed));
        c.curve(x * 0.5f, 0, x * 0.6f + lean * 0.2f, hgt * 0.6f, x + lean, hgt, 2.2f, 0.3f, col, 1.2f);
    }
}

void mushrooms(const Cell& c, Color stem, Color cap, Color glowC, int count, float scale) {
    for (int i = 0; i < count; ++i) {
        // Centres the row around x = 0 and nudges odd ones 6 pixels right. Three mushrooms at
        // scale 1 stand at -26, 6 and 26.
        const float x = (i - (count - 1) * 0.5f) * 26.0f * scale + (i % 2) * 6.0f;
        // The one at index count / 2 is the tall one. Three at scale 1 are 28, 44 and 40 high; a
        // single one has index 0, which equals 1 / 2 in integers, so at scale 1.5 it gets 66 and a
        // cap radius of 33.
        const float hgt = (i == count / 2 ? 44.0f : 28.0f + 6.0f * i) * scale;
        const float r = (i == count / 2 ? 22.0f : 15.0f) * scale;
        // The glow lies behind everything, the cap covers the stem's end, and the thin pale
        // ellipse over the cap's lower edge reads as its underside. Changing the order loses that
        // overlap.
        c.glow(x, hgt, r * 2.6f, glowC);
        c.curve(x, 0, x - 3 * scale, hgt * 0.5f, x, hgt, 5.0f * scale, 4.0f * scale, stem, 1.2f);
        c.ellipse(x, hgt + r * 0.25f, r, r * 0.55f, 0, cap, 1.2f);
        c.ellipse(x - r * 0.25f, hgt + r * 0.42f, r * 0.5f, r * 0.22f, 0, mix(cap, Color::white(), 0.45f).withAlpha(0.6f),
                  1.5f);
        c.ellipse(x, hgt - r * 0.05f, r * 0.9f, r * 0.12f, 0, stem.withAlpha(0.6f), 1.0f);
        for (int s = 0; s < 3; ++s)
            c.disc(x + between(-0.6f, 0.6f, s / 2.0f) * r, hgt + r * between(0.3f, 0.55f, (s % 2) * 1.0f), 1.8f * scale,
                   Color(1, 1, 1, 0.55f));
    }
}

void stones(const Cell& c, Color base, Color lit) {
    const float xs[3] = {-24, 10, 34}, rs[3] = {20, 14, 9};
    for (int i = 0; i < 3; ++i) {
        // A larger, slightly lower dark ellipse outlines each stone, and the lit one near its top
        // gives the volume. Positions and sizes are fixed, so two sheets that use this differ in
        // colour and not in shape.
        c.ellipse(xs[i], rs[i] * 0.55f, rs[i] * 1.05f, rs[i] * 0.7f, 0, Color::rgb8(14, 12, 22, 200), 2.0f);
        c.ellipse(xs[i], rs[i] * 0.6f, rs[i], rs[i] * 0.62f, 0, base);
        c.ellipse(xs[i] - rs[i] * 0.2f, rs[i] * 0.85f, rs[i] * 0.55f, rs[i] * 0.25f, 0, lit.withAlpha(0.6f), 2.0f);
    }
}

// Roots, vines or strands hanging from the cell's top centre.
void hanging(const Cell& c, std::uint32_t seed, int count, float minLen, float maxLen, float width, Color col, Color lit,
             Color bead) {
    for (int i = 0; i < count; ++i) {
        const float x = between(-40, 40, rnd(i, 0, seed));
        const float len = between(minLen, maxLen, rnd(i, 1, seed));
        const float sway = between(-16, 16, rnd(i, 2, seed));
        const float top = kCell - 1.0f;
        // The strand starts 2 pixels above the top line so that its round end is cut off by the
        // cell's clip and it seems to come from the ceiling. The end drifts by 0.4 of the sway
        // while the bend takes all of it.
        c.curve(x, top + 2, x + sway, top - len * 0.5f, x + sway * 0.4f, top - len, width, width * 0.25f, col, 1.2f);
        c.curve(x - width * 0.3f, top, x + sway - width * 0.3f, top - len * 0.5f, x + sway * 0.4f, top - len * 0.9f,
                width * 0.35f, 0.2f, lit, 1.0f);
        // A bead with zero alpha switches the drops off: the forest roots pass Color::clear() for
        // that. Otherwise a drop hangs 2 pixels past the strand's end over a glow of half its
        // alpha.
        if (bead.a > 0.0f) {
            c.glow(x + sway * 0.4f, top - len - 2, 8.0f, bead.withAlpha(bead.a * 0.5f));
            c.disc(x + sway * 0.4f, top - len - 2, 2.2f, bead);
        }
    }
}

void forestDecor(SceneryImage& img) {
    const Color fernDark = Color::rgb8(40, 92, 76), fernLight = Color::rgb8(120, 190, 146);
    // Cells 0 to 5 hold pieces that stand on the bottom edge, and cells 6 and 7 hold pieces that
    // hang from the top. The cave and canopy sheets keep the same split, so a cell index means the
    // same kind of placement in each.
    fern(cellAt(img, 0), 81u, fernDark, fernLight);
    grassClump(cellAt(img, 1), 82u, Color::rgb8(40, 90, 72), Color::rgb8(130, 196, 150));
    mushrooms(cellAt(img, 2), Color::rgb8(214, 204, 222), Color::rgb8(184, 142, 210), Color::rgb8(190, 150, 255, 70), 3,
              1.0f);
    {  // bellflowers glowing pale blue
        const Cell c = cellAt(img, 3);
        c.curve(0, 0, -6, 60, 14, 96, 2.0f, 1.2f, Color::rgb8(60, 110, 84), 1.2f);
        c.ellipse(-8, 20, 14, 4, 30, Color::rgb8(60, 120, 90));
        c.ellipse(8, 30, 14, 4, -30, Color::rgb8(60, 120, 90));
        const float bx[3] = {14, 30, -4}, by[3] = {88, 70, 66};
        c.curve(8, 84, 20, 92, 30, 76, 1.2f, 0.8f, Color::rgb8(60, 110, 84));
        c.curve(0, 60, -2, 70, -4, 72, 1.2f, 0.8f, Color::rgb8(60, 110, 84));
        for (int i = 0; i < 3; ++i) {
            c.glow(bx[i], by[i] - 6, 22, Color::rgb8(150, 210, 255, 110));
            // A bell is a triangle with its point up near the stalk, closed below by a flat pale
            // ellipse that forms the open mouth.
            c.triangle(bx[i] - 8, by[i] - 12, bx[i] + 8, by[i] - 12, bx[i], by[i] + 2, Color::rgb8(170, 220, 255), 1.2f);
            c.ellipse(bx[i], by[i] - 12, 8, 3, 0, Color::rgb8(220, 245, 255), 1.2f);
        }
    }
    stones(cellAt(img, 4), Color::rgb8(84, 80, 104), Color::rgb8(160, 156, 190));
    {  // a young bush with moonlit leaves
        const Cell c = cellAt(img, 5);
        c.segment(0, 0, 0, 30, 3.5f, 2.5f, Color::rgb8(70, 52, 56));
        for (int i = 0; i < 34; ++i) {
            const float a = rnd(i, 0, 85u) * mathf::kPi;
            // The square root spreads leaves evenly over the area; without it they would crowd
            // near the middle. Angles cover half a turn, so leaf centres lie in a dome from y = 44
            // up to about 79.
            const float r = between(8, 44, std::sqrt(rnd(i, 1, 85u)));
            const float x = std::cos(a) * r, y = 44 + std::sin(a) * r * 0.8f;
            // The weight grows with height and to the right: at (0, 44) it is about 0.34 and at
            // (0, 79) about 0.84, which puts the light on the upper right of the bush.
            const Color leaf = mix(Color::rgb8(34, 78, 66), Color::rgb8(110, 176, 140), (y - 20) / 70.0f + x / 120.0f);
            c.ellipse(x, y, 11, 6, rnd(i, 2, 85u) * 180.0f, leaf, 1.2f);
        }
    }
    hanging(cellAt(img, 6), 86u, 6, 50, 110, 4.0f, Color::rgb8(84, 60, 64), Color::rgb8(150, 120, 124, 160),
            Color::clear());
    hanging(cellAt(img, 7), 87u, 9, 20, 60, 2.4f, Color::rgb8(50, 100, 80), Color::rgb8(130, 190, 150, 150),
            Color::rgb8(190, 240, 255, 220));
}

void caveDecor(SceneryImage& img) {
    mushrooms(cellAt(img, 0), Color::rgb8(170, 220, 214), Color::rgb8(80, 220, 210), Color::rgb8(80, 255, 230, 90), 3,
              0.8f);
    mushrooms(cellAt(img, 1), Color::rgb8(190, 180, 220), Color::rgb8(170, 120, 240), Color::rgb8(170, 120, 255, 90), 1,
              1.5f);
    {  // crystals
        const Cell c = cellAt(img, 2);
        const float xs[4] = {-22, 0, 18, 32}, hs[4] = {44, 80, 56, 30}, ws[4] = {10, 14, 11, 8},
                    tilt[4] = {-14, 0, 10, 22};
        c.glow(0, 40, 60, Color::rgb8(170, 130, 255, 80));
        for (int i = 0; i < 4; ++i) {
            const float tx = xs[i] + tilt[i];
            // The full triangle gives the dark body, and the second one covers its right half from
            // the middle of the base to the same tip, which makes two facets. The tilt moves the
            // tip sideways while the base stays put.
            c.triangle(xs[i] - ws[i], 0, xs[i] + ws[i], 0, tx, hs[i], Color::rgb8(150, 110, 230), 1.2f);
            c.triangle(xs[i], 0, xs[i] + ws[i], 0, tx, hs[i], Color::rgb8(200, 170, 255), 1.2f);
            c.segment(xs[i] - ws[i] * 0.3f, hs[i] * 0.15f, tx - 1, hs[i] * 0.85f, 1.0f, 0.5f, Color(1, 1, 1, 0.6f));
        }
    }
    {  // a tuft of glowing moss
        const Cell c = cellAt(img, 3);
        c.glow(0, 10, 50, Color::rgb8(80, 255, 200, 60));
        for (int i = 0; i < 30; ++i) {
            const float x = between(-34, 34, rnd(i, 0, 93u));
            // Height drops with distance from the middle: at x = 34 the factor is 1 - 34 / 50 =
            // 0.32, so the tuft has a rounded outline.
            const float hgt = between(8, 34, rnd(i, 1, 93u)) * (1.0f - std::fabs(x) / 50.0f);
            c.curve(x, 0, x + 2, hgt * 0.6f, x + between(-6, 6, rnd(i, 2, 93u)), hgt, 2.0f, 0.8f,
                    mix(Color::rgb8(40, 140, 120), Color::rgb8(120, 240, 200), rnd(i, 3, 93u)), 1.2f);
        }
        for (int i = 0; i < 7; ++i) c.disc(between(-28, 28, rnd(i, 4, 93u)), between(10, 30, rnd(i, 5, 93u)), 1.6f,
                                           Color::rgb8(220, 255, 240));
    }
    {  // a stalagmite
        const Cell c = cellAt(img, 4);
        c.triangle(-24, 0, 22, 0, -2, 96, Color::rgb8(52, 58, 84), 1.5f);
        c.triangle(-8, 0, 22, 0, -2, 96, Color::rgb8(70, 78, 108), 1.5f);
        c.segment(-4, 10, -2, 80, 1.6f, 0.6f, Color::rgb8(130, 210, 214, 120));
        // Drawn last so that it hides the flat bottom edge of the triangles.
        c.ellipse(0, 2, 30, 5, 0, Color::rgb8(40, 46, 70), 2.0f);
    }
    stones(cellAt(img, 5), Color::rgb8(60, 66, 94), Color::rgb8(130, 200, 210));
    {  // a stalactite with a glinting drop
        const Cell c = cellAt(img, 6);
        const float top = kCell;
        // The base lies on the cell's top line and the tip 100 pixels below it, at y = 28. The
        // drop sits 8 pixels under the tip, so the two read as separate.
        c.triangle(-22, top, 20, top, 2, top - 100, Color::rgb8(52, 58, 84), 1.5f);
        c.triangle(-6, top, 20, top, 2, top - 100, Color::rgb8(72, 80, 110), 1.5f);
        c.triangle(-30, top, -12, top, -22, top - 40, Color::rgb8(52, 58, 84), 1.5f);
        c.segment(6, top - 6, 3, top - 80, 1.4f, 0.5f, Color::rgb8(140, 220, 224, 120));
        c.glow(2, top - 108, 10, Color::rgb8(150, 255, 240, 140));
        c.disc(2, top - 108, 2.6f, Color::rgb8(210, 255, 250));
    }
    hanging(cellAt(img, 7), 97u, 8, 30, 100, 1.6f, Color::rgb8(60, 150, 140, 200), Color::rgb8(150, 240, 220, 140),
            Color::rgb8(150, 255, 230, 240));
}

void canopyDecor(SceneryImage& img) {
    const Color leafDark = Color::rgb8(38, 84, 66), leafLight = Color::rgb8(122, 190, 134);
    // Draws a leaf that grows from (x, y) in direction deg: the ellipse is centred half a length
    // away, so one end touches the starting point. The lighter vein stops at 90% of the length,
    // short of the tip.
    auto leaf = [](const Cell& c, float x, float y, float len, float deg, Color col) {
        const float r = deg * mathf::kDeg2Rad;
        const float cx = x + std::cos(r) * len * 0.5f, cy = y + std::sin(r) * len * 0.5f;
        c.ellipse(cx, cy, len * 0.5f, len * 0.2f, deg, col, 1.2f);
        c.segment(x, y, x + std::cos(r) * len * 0.9f, y + std::sin(r) * len * 0.9f, 0.8f, 0.3f,
                  mix(col, Color::white(), 0.35f).withAlpha(0.7f));
    };
    {  // a cluster of broad leaves
        const Cell c = cellAt(img, 0);
        for (int i = 0; i < 9; ++i) {
            // Eight steps spread nine leaves from 25 to 155 degrees, each turned by up to 8 more,
            // so the fan stays even but not regular.
            const float deg = between(25, 155, i / 8.0f) + between(-8, 8, rnd(i, 0, 101u));
            leaf(c, 0, 4, between(40, 62, rnd(i, 1, 101u)), deg, mix(leafDark, leafLight, rnd(i, 2, 101u)));
        }
    }
    {  // a twig with leaves
        const Cell c = cellAt(img, 1);
        c.curve(0, 0, 10, 50, 30, 100, 3.0f, 1.2f, Color::rgb8(84, 66, 72), 1.2f);
        for (int i = 0; i < 6; ++i) {
            const float s = 0.25f + i * 0.13f;
            // Follows the twig's curve; the start is (0, 0), so its term drops out. For s = 0.25
            // this gives x = 5.6 and y = 25. The numbers repeat those of the curve call and must
            // match them.
            const float x = 10 * 2 * (1 - s) * s + 30 * s * s, y = 50 * 2 * (1 - s) * s + 100 * s * s;
            leaf(c, x, y, 28, (i % 2) ? 150.0f : 30.0f, mix(leafDark, leafLight, 0.3f + s * 0.6f));
        }
    }
    {  // a pale glowing flower
        const Cell c = cellAt(img, 2);
        c.curve(0, 0, -4, 30, 2, 56, 2.0f, 1.4f, Color::rgb8(60, 110, 84), 1.2f);
        leaf(c, 0, 16, 30, 30, leafDark);
        leaf(c, 0, 24, 26, 150, leafDark);
        c.glow(2, 64, 34, Color::rgb8(230, 200, 255, 110));
        for (int p = 0; p < 6; ++p) {
            const float a = p * 60.0f;
            const float r = a * mathf::kDeg2Rad;
            // Petals are centred 9 pixels from the heart and turned to their own direction, so
            // they point outwards. The heart is painted afterwards and covers their inner ends.
            c.ellipse(2 + std::cos(r) * 9, 64 + std::sin(r) * 9, 10, 5, a, Color::rgb8(236, 220, 255), 1.2f);
        }
        c.disc(2, 64, 4.5f, Color::rgb8(255, 240, 200));
    }
    {  // a moss cushion
        const Cell c = cellAt(img, 3);
        for (int i = 0; i < 16; ++i) {
            const float x = between(-40, 40, rnd(i, 0, 104u));
            // Discs near the sides sit lower, since the random rise is scaled by 1 - |x| / 50, and
            // this rounds the cushion's outline.
            c.disc(x, 6 + between(0, 10, rnd(i, 1, 104u)) * (1 - std::fabs(x) / 50), between(8, 14, rnd(i, 2, 104u)),
                   mix(Color::rgb8(48, 96, 76), Color::rgb8(100, 170, 126), rnd(i, 3, 104u)), 2.0f);
        }
    }
    {  // glowing berries
        const Cell c = cellAt(img, 4);
        c.curve(0, 0, -10, 30, 6, 50, 2.0f, 1.0f, Color::rgb8(70, 60, 70), 1.2f);
        leaf(c, 0, 22, 30, 20, leafDark);
        leaf(c, -4, 34, 24, 160, leafDark);
        const float bx[5] = {6, 14, 0, 10, 18}, by[5] = {50, 46, 42, 38, 54};
        for (int i = 0; i < 5; ++i) {
            c.glow(bx[i], by[i], 12, Color::rgb8(150, 170, 255, 90));
            c.disc(bx[i], by[i], 5, Color::rgb8(140, 150, 250));
            c.disc(bx[i] - 1.5f, by[i] + 1.5f, 1.6f, Color(1, 1, 1, 0.8f));
        }
    }
    {  // a sprig
        const Cell c = cellAt(img, 5);
        for (int i = 0; i < 5; ++i)
            leaf(c, 0, 2, between(26, 44, rnd(i, 0, 106u)), 50.0f + i * 20.0f, mix(leafDark, leafLight, rnd(i, 1, 106u)));
    }
    {  // a vine hanging with its leaves
        const Cell c = cellAt(img, 6);
        const float top = kCell;
        for (int v = 0; v < 3; ++v) {
            const float x = -24.0f + v * 22.0f;
            const float len = between(70, 120, rnd(v, 0, 107u));
            c.curve(x, top + 2, x + 14, top - len * 0.5f, x - 4, top - len, 2.2f, 1.0f, Color::rgb8(56, 90, 70), 1.2f);
            for (int k = 1; k < 6; ++k) {
                const float s = k / 6.0f, u = 1 - s;
                // The same quadratic as the vine's stroke, with start (x, top + 2), bend (x + 14,
                // top - len / 2) and end (x - 4, top - len). Leaves alternate between 200 and 340
                // degrees, which is left and right with a slight droop.
                const float px = x * u * u + (x + 14) * 2 * u * s + (x - 4) * s * s;
                const float py = (top + 2) * u * u + (top - len * 0.5f) * 2 * u * s + (top - len) * s * s;
                leaf(c, px, py, 16, (k % 2) ? 200.0f : 340.0f, mix(leafDark, leafLight, s));
            }
        }
    }
    {  // hanging leaves
        const Cell c = cellAt(img, 7);
        const float top = kCell;
        for (int i = 0; i < 8; ++i) {
            const float x = between(-36, 36, rnd(i, 0, 108u));
            leaf(c, x, top, between(30, 60, rnd(i, 1, 108u)), between(235, 305, rnd(i, 2, 108u)),
                 mix(leafDark, leafLight, rnd(i, 3, 108u)));
        }
    }
}

// ---- backdrops (repeat sideways) ----------------------------------------------------------

// Height of a periodic ridge at x (pixels) made of sines with whole numbers of waves.
float ridge(float x, float width, const float (&waves)[3], const float (&amps)[3], float phase) {
    float h = 0.0f;
    // The phase counts in turns because it sits inside the 2 pi factor: 0.1 moves the three sines
    // by 0.1, 0.2 and 0.3 of a wave. It shifts the ridge without breaking the join at the tile's
    // ends.
    for (int i = 0; i < 3; ++i) h += amps[i] * std::sin((x / width * waves[i] + phase * (i + 1)) * 2.0f * mathf::kPi);
    return h;
}

void forestHills(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    const float wavesA[3] = {2, 5, 13}, ampsA[3] = {26, 12, 5};
    const float wavesB[3] = {3, 7, 17}, ampsB[3] = {18, 9, 4};
    img.each([&](int x, int y, Color& p) {
        // The amplitudes add up to 43 for the far ridge and 31 for the near one, so the crests
        // stay within 107 to 193 and 65 to 127. Where the near ridge is the higher, its test comes
        // first and it wins.
        const float far = 150.0f + ridge(x, w, wavesA, ampsA, 0.1f);
        const float nearRidge = 96.0f + ridge(x, w, wavesB, ampsB, 0.37f);
        const float fy = y + 0.5f;
        if (fy < nearRidge) {
            const float mist = mathf::clamp01((nearRidge - fy) / 90.0f);
            p = mix(Color::rgb8(52, 44, 100), Color::rgb8(36, 30, 74), mist);
            // Alpha is the distance below the crest clamped to 1, so the topmost pixel is partly
            // transparent and the outline looks smooth.
            p.a = mathf::clamp01(nearRidge - fy);
        } else if (fy < far) {
            const float mist = mathf::clamp01((far - fy) / 70.0f);
            p = mix(Color::rgb8(84, 70, 140), Color::rgb8(66, 54, 118), mist);
            p.a = mathf::clamp01(far - fy);
        }
    });
    // a far tree line on the nearer hills
    for (int i = 0; i < 90; ++i) {
        const float x = rnd(i, 0, 111u) * w;
        // Must use the same base height, waves and phase as nearRidge above, or the trees leave
        // the hill. The 2 pixels subtracted sink their feet below the crest.
        const float base = 96.0f + ridge(x, w, wavesB, ampsB, 0.37f) - 2;
        const float th = between(8, 20, rnd(i, 1, 111u)), tw = th * 0.35f;
        img.triangle(x - tw, base, x + tw, base, x, base + th, Color::rgb8(46, 38, 92), 1.0f);
    }
    (void)h;
}

void forestTrees(SceneryImage& img) {
    const int w = img.width();
    const Color trunk = Color::rgb8(28, 28, 62), crown = Color::rgb8(32, 34, 72), rim = Color::rgb8(92, 96, 160);
    // The ground is solid up to y = 40 and fades out by y = 56; at y = 48 half the alpha is left.
    // The trunks start at y = 30, inside the solid part.
    img.each([&](int, int y, Color& p) {
        if (y < 40) p = opaque(Color::rgb8(22, 22, 50));
        else if (y < 56) p = Color::rgb8(22, 22, 50).withAlpha(1.0f - (y - 40) / 16.0f);
    });
    for (int i = 0; i < 16; ++i) {
        // One tree stands in each sixteenth of the width, 64 pixels for a width of 1024, moved by
        // up to 18 either way. This keeps gaps and clusters in check where free random positions
        // would not.
        const float x = (i + 0.5f) * w / 16.0f + between(-18, 18, rnd(i, 0, 121u));
        const float hgt = between(150, 235, rnd(i, 1, 121u));
        const float tw = between(5, 9, rnd(i, 2, 121u));
        img.segment(x, 30, x, hgt * 0.7f, tw, tw * 0.7f, trunk, 1.2f);
        img.segment(x + tw * 0.6f, 40, x + tw * 0.45f, hgt * 0.65f, 1.2f, 0.8f, rim.withAlpha(0.55f), 1.0f);
        // a rounded crown of layered lobes, lit on its moon side
        for (int k = 0; k < 7; ++k) {
            const float lx = x + between(-26, 26, rnd(i * 9 + k, 3, 121u));
            const float ly = hgt * 0.68f + between(-12, 34, rnd(i * 9 + k, 4, 121u));
            const float r = between(16, 28, rnd(i * 9 + k, 5, 121u));
            // The pale disc is offset 3 pixels up and to the right and then mostly covered by the
            // crown disc, which leaves a thin lit crescent. The index steps by 9 for 7 lobes, so
            // trees do not share lobe positions.
            img.disc(lx + 3, ly + 3, r, rim.withAlpha(0.35f), 2.0f);
            img.disc(lx, ly, r, crown, 1.5f);
        }
    }
    for (int i = 0; i < 18; ++i) {
        const float x = rnd(i, 0, 122u) * w, y = between(50, 130, rnd(i, 1, 122u));
        img.glow(x, y, 7, Color::rgb8(255, 220, 120, 170));
        img.disc(x, y, 1.2f, Color::rgb8(255, 246, 210));
    }
}

void forestNear(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    const Color trunk = Color::rgb8(14, 14, 32), rim = Color::rgb8(70, 72, 130);
    // undergrowth along the bottom
    img.each([&](int x, int y, Color& p) {
        // Two noises, with cells of 32 and 8 pixels, raise the edge from 60 to at most 82. Both
        // cell sizes divide the 1024 pixel width, so the edge meets itself at the tile's ends.
        const float top = 60.0f + 14.0f * periodic(x / 32.0f, 0.5f, w / 32, 1, 131u) + 8.0f * periodic(x / 8.0f, 2.5f, w / 8, 1, 132u);
        if (y + 0.5f < top) p = Color::rgb8(12, 12, 28).withAlpha(mathf::clamp01(top - y - 0.5f));
    });
    for (int i = 0; i < 5; ++i) {
        const float x = (i + 0.5f) * w / 5.0f + between(-50, 50, rnd(i, 0, 133u));
        const float tw = between(16, 30, rnd(i, 1, 133u));
        // the trunk runs from below the bottom edge to above the top edge (the top row repeats up)
        // wobble (5) and flare (28) keep the trunk within this band of columns
        const int reach = static_cast<int>(tw) + 36;
        // Visits a band of columns around the trunk instead of the whole image. If the wobble or
        // flare below grows, reach has to grow too, or the trunk is cut off along a straight line.
        img.eachInColumns(static_cast<int>(x) - reach, static_cast<int>(x) + reach, [&](int px, int py, Color& p) {
            const float wob = 3.0f * std::sin(py / 37.0f + i) + 2.0f * std::sin(py / 11.0f + i * 2.0f);
            const float flare = py < 80 ? (80 - py) * 0.35f : 0.0f;
            float dx = px + 0.5f - (x + wob);
            // Takes the shorter way around the tile, so a trunk near one side also covers columns
            // at the other. In a 1024 wide image, a trunk centre at 10 and a column at 1020.5 give
            // 1010.5, which folds to -13.5.
            if (dx > w * 0.5f) dx -= w;
            if (dx < -w * 0.5f) dx += w;
            const float half = tw + flare;
            const float inside = mathf::clamp01(half - std::fabs(dx) + 0.5f);
            if (inside <= 0.0f) return;
            // The rim light starts at 55% of the half width on the right side and is strongest at
            // the edge. The left side has a negative dx and so stays plain trunk.
            const float lit = mathf::clamp01((dx - half * 0.55f) / (half * 0.45f));
            Color c = mix(trunk, rim, lit * 0.8f);
            c.a = inside;
            p = c;
        });
        // a low branch or two
        for (int b = 0; b < 2; ++b) {
            // The index steps by 3 for 2 branches, so trunks do not share them. Branches leave the
            // trunk at least 90 pixels below the top of the image.
            const float by = between(180, h - 90, rnd(i * 3 + b, 2, 133u));
            const float dir = rnd(i * 3 + b, 3, 133u) > 0.5f ? 1.0f : -1.0f;
            img.curve(x, by, x + dir * 50, by + 30, x + dir * 110, by + 36, tw * 0.35f, 2.0f, trunk, 1.2f);
        }
    }
    // ferns in the undergrowth
    for (int i = 0; i < 26; ++i) {
        const float x = rnd(i, 0, 134u) * w;
        for (int f = 0; f < 5; ++f) {
            const float t = (f - 2) / 2.0f;
            img.curve(x, 50, x + t * 14, 84, x + t * 34, between(70, 96, rnd(i * 5 + f, 1, 134u)), 2.5f, 0.6f,
                      Color::rgb8(18, 26, 40), 1.2f);
        }
    }
}

void caveLayer(SceneryImage& img, std::uint32_t seed, Color rock, Color rim, int spikes, float reach, float pillarChance,
               Color glowC, int glows) {
    const int w = img.width(), h = img.height();
    // ceiling and floor bands, ragged
    img.each([&](int x, int y, Color& p) {
        // The ceiling edge hangs 40 to 74 pixels below the top and the floor edge rises 40 to 74
        // above the bottom. Cave layers use seed to seed + 6 for their parts, which is why the
        // seeds passed by the three layers are 10 apart.
        const float ceil = h - 40.0f - 24.0f * periodic(x / 40.0f, 0.5f, w / 40, 1, seed) -
                           10.0f * periodic(x / 10.0f, 1.5f, w / 10, 1, seed + 1);
        const float floor = 40.0f + 24.0f * periodic(x / 40.0f, 3.5f, w / 40, 1, seed + 2) +
                            10.0f * periodic(x / 10.0f, 4.5f, w / 10, 1, seed + 3);
        const float fy = y + 0.5f;
        if (fy > ceil) {
            Color c = rock;
            c.a = mathf::clamp01(fy - ceil);
            // The first 3 pixels behind the edge run from rim to rock colour. The blend is given
            // back the alpha worked out above, so the edge stays smooth.
            if (fy - ceil < 3.0f) c = mix(rim, rock, (fy - ceil) / 3.0f).withAlpha(c.a);
            p = c;
        } else if (fy < floor) {
            Color c = rock;
            c.a = mathf::clamp01(floor - fy);
            if (floor - fy < 3.0f) c = mix(rim, rock, (floor - fy) / 3.0f).withAlpha(c.a);
            p = c;
        }
    });
    // stalactites and stalagmites
    for (int i = 0; i < spikes; ++i) {
        const float x = rnd(i, 0, seed + 4) * w;
        const float len = between(reach * 0.3f, reach, rnd(i, 1, seed + 4));
        const float hw = len * between(0.12f, 0.22f, rnd(i, 2, seed + 4));
        if (rnd(i, 3, seed + 4) > 0.45f) {
            // The base is 30 pixels from the top, inside a ceiling at least 40 thick, so the joint
            // is hidden. Floor spikes use the same margin and reach 80% of their length.
            img.triangle(x - hw, h - 30.0f, x + hw, h - 30.0f, x + hw * 0.2f, h - 30.0f - len, rock, 1.2f);
            img.segment(x + hw * 0.5f, h - 40.0f, x + hw * 0.25f, h - 30.0f - len * 0.8f, 1.2f, 0.5f, rim.withAlpha(0.6f));
        } else {
            img.triangle(x - hw, 30.0f, x + hw, 30.0f, x - hw * 0.1f, 30.0f + len * 0.8f, rock, 1.2f);
            img.segment(x + hw * 0.45f, 40.0f, x + hw * 0.1f, 30.0f + len * 0.6f, 1.2f, 0.5f, rim.withAlpha(0.6f));
        }
    }
    // columns joining floor and ceiling
    for (int i = 0; i < 6; ++i) {
        // Tries six columns and keeps those whose random value does not exceed pillarChance, so a
        // higher chance gives more of them. The far layer passes 0 and is meant to stay open.
        if (rnd(i, 0, seed + 5) > pillarChance) continue;
        const float x = rnd(i, 1, seed + 5) * w;
        const float tw = between(10, 26, rnd(i, 2, seed + 5));
        img.each([&](int px, int py, Color& p) {
            const float mid = std::fabs(py - h * 0.5f) / (h * 0.5f);
            // The column is narrowest at mid-height, 0.55 tw, and widens to 1.15 tw at both ends;
            // the sine roughens its sides by 3 pixels. For tw = 20 that is 11 against 23.
            const float half = tw * (0.55f + 0.6f * mid * mid) + 3.0f * std::sin(py / 23.0f + i);
            float dx = px + 0.5f - x;
            if (dx > w * 0.5f) dx -= w;
            if (dx < -w * 0.5f) dx += w;
            const float inside = mathf::clamp01(half - std::fabs(dx) + 0.5f);
            if (inside <= 0.0f) return;
            const float lit = mathf::clamp01((dx - half * 0.5f) / (half * 0.5f));
            Color c = mix(rock, rim, lit * 0.7f);
            // Taking the larger alpha keeps rock that is already solid from turning transparent
            // under the column's soft edge.
            c.a = std::max(p.a, inside);
            p = c;
        });
    }
    for (int i = 0; i < glows; ++i) {
        const float x = rnd(i, 0, seed + 6) * w;
        // Glows are kept to two bands, 34 to 70 pixels from the top and from the bottom, close to
        // the rock and out of the open middle.
        const float y = rnd(i, 1, seed + 6) > 0.5f ? between(h - 70.0f, h - 34.0f, rnd(i, 2, seed + 6))
                                                   : between(34.0f, 70.0f, rnd(i, 2, seed + 6));
        img.glow(x, y, between(5, 12, rnd(i, 3, seed + 6)), glowC.withAlpha(glowC.a * 0.6f));
        img.disc(x, y, 1.1f, mix(glowC, Color::white(), 0.6f).withAlpha(1.0f));
    }
}

void canopyStars(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    // a faint band of far stars across the sky, and many small ones in it
    img.each([&](int x, int y, Color& p) {
        const float centre = h * 0.6f + 30.0f * std::sin(x / static_cast<float>(w) * 2.0f * mathf::kPi);
        const float d = (y - centre) / 50.0f;
        const float n = periodicFbm(x / 64.0f, y / 64.0f, w / 64, h / 64, 141u, 4);
        // The band fades like a bell curve: 50 pixels from its centre about 37% is left. The noise
        // takes away up to 60% more, and the final 0.18 keeps even the brightest part faint.
        const float band = std::exp(-d * d) * (0.4f + 0.6f * n);
        p = Color::rgb8(150, 140, 220).withAlpha(band * 0.18f);
    });
    for (int i = 0; i < 420; ++i) {
        const float x = rnd(i, 0, 142u) * w, y = rnd(i, 1, 142u) * h;
        const float b = rnd(i, 2, 142u);
        img.disc(x, y, 0.4f + b * 0.7f, Color(0.9f, 0.92f, 1.0f, 0.25f + 0.6f * b), 1.0f);
    }
}

void canopyFar(SceneryImage& img) {
    const int w = img.width();
    const Color body = Color::rgb8(40, 42, 94), lit = Color::rgb8(84, 86, 156);
    img.each([&](int, int y, Color& p) {
        if (y < 60) p = opaque(mix(Color::rgb8(22, 24, 60), body, y / 60.0f));
    });
    // rounded crowns of distant trees, lit from above by the moon
    for (int i = 0; i < 60; ++i) {
        const float x = rnd(i, 0, 151u) * w;
        // The product favours low crowns, and the 0.15 added lets y go past 170, up to 186.5. With
        // the largest radius and the lit offset the top is near 233, below the image's 256.
        const float y = between(60, 170, rnd(i, 1, 151u) * rnd(i, 4, 151u) + 0.15f);
        const float r = between(20, 44, rnd(i, 2, 151u));
        // The lighter disc is 3 pixels higher and is then covered by the crown, so light remains
        // along the upper edge. Lower crowns are mixed darker, and the dark discs painted later
        // close the gaps at the bottom.
        img.disc(x, y + 3, r, lit.withAlpha(0.6f), 2.5f);
        img.disc(x, y, r, mix(body, Color::rgb8(30, 32, 76), 1.0f - y / 170.0f), 2.0f);
    }
    for (int i = 0; i < 90; ++i) {
        const float x = rnd(i, 0, 152u) * w;
        const float y = between(20, 60, rnd(i, 1, 152u));
        img.disc(x, y, between(14, 30, rnd(i, 2, 152u)), Color::rgb8(26, 28, 66), 2.0f);
    }
}

void canopyMid(SceneryImage& img) {
    const int w = img.width();
    const Color bark = Color::rgb8(26, 22, 48), rim = Color::rgb8(86, 80, 140), leaves = Color::rgb8(24, 34, 62);
    img.each([&](int, int y, Color& p) {
        if (y < 30) p = opaque(Color::rgb8(16, 16, 40));
        else if (y < 50) p = Color::rgb8(16, 16, 40).withAlpha(1.0f - (y - 30) / 20.0f);
    });
    // trunks rising out of the deep, and great limbs reaching across
    for (int i = 0; i < 3; ++i) {
        const float x = (i + 0.5f) * w / 3.0f + between(-40, 40, rnd(i, 0, 161u));
        const float tw = between(18, 26, rnd(i, 1, 161u));
        // Runs from 20 pixels below the image to y = 512, the full height listed for this layer,
        // so neither end of the trunk shows.
        img.segment(x, -20, x + between(-10, 10, rnd(i, 2, 161u)), 512, tw, tw * 0.6f, bark, 1.5f);
        img.segment(x + tw * 0.6f, 0, x + tw * 0.35f, 400, 2.0f, 1.0f, rim.withAlpha(0.5f));
        for (int b = 0; b < 3; ++b) {
            const float by = between(120, 400, rnd(i * 3 + b, 3, 161u));
            // Limbs go left, right, left for b = 0, 1, 2, so every trunk has some on both sides.
            const float dir = (b % 2) ? 1.0f : -1.0f;
            const float ex = x + dir * between(120, 200, rnd(i * 3 + b, 4, 161u));
            const float ey = by + between(-30, 60, rnd(i * 3 + b, 5, 161u));
            img.curve(x, by, (x + ex) * 0.5f, by + 40, ex, ey, tw * 0.45f, 3.0f, bark, 1.5f);
            img.curve(x, by + tw * 0.35f, (x + ex) * 0.5f, by + 40 + tw * 0.3f, ex, ey + 2, 1.6f, 0.6f, rim.withAlpha(0.5f));
            for (int k = 0; k < 7; ++k) {
                const float lx = ex + between(-40, 40, rnd(i * 31 + b * 7 + k, 6, 161u));
                const float ly = ey + between(-20, 30, rnd(i * 31 + b * 7 + k, 7, 161u));
                // Both discs read their radius from the same hash value, so the rim disc matches
                // the leaf disc and shows as an even crescent above it. The index i * 31 + b * 7 +
                // k is unique because b * 7 + k is at most 20.
                img.disc(lx, ly + 2, between(12, 22, rnd(i * 31 + b * 7 + k, 8, 161u)), rim.withAlpha(0.3f), 2.0f);
                img.disc(lx, ly, between(12, 22, rnd(i * 31 + b * 7 + k, 8, 161u)), leaves, 2.0f);
            }
        }
    }
}

void canopyWind(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    for (int i = 0; i < 26; ++i) {
        const float x = rnd(i, 0, 171u) * w, y = between(20, h - 20.0f, rnd(i, 1, 171u));
        const float len = between(60, 180, rnd(i, 2, 171u));
        const float bend = between(-10, 10, rnd(i, 3, 171u));
        img.curve(x, y, x + len * 0.5f, y + bend, x + len, y, 1.2f, 0.3f, Color(0.75f, 0.8f, 1.0f, 0.22f), 1.5f);
    }
    for (int i = 0; i < 14; ++i) {
        const float x = rnd(i, 0, 172u) * w, y = between(20, h - 20.0f, rnd(i, 1, 172u));
        img.ellipse(x, y, 4.5f, 2.0f, between(-40, 40, rnd(i, 2, 172u)), Color::rgb8(110, 170, 130, 130), 1.0f);
    }
}

void canopyVines(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    const Color leaves = Color::rgb8(18, 26, 46), vine = Color::rgb8(22, 30, 50), lit = Color::rgb8(70, 96, 120);
    // the leaf roof along the top (its top row repeats upwards)
    img.each([&](int x, int y, Color& p) {
        const float edge = h - 40.0f - 20.0f * periodic(x / 24.0f, 0.5f, w / 24, 1, 181u);
        if (y + 0.5f > edge) p = leaves.withAlpha(mathf::clamp01(y + 0.5f - edge));
    });
    for (int i = 0; i < 40; ++i) {
        const float x = rnd(i, 0, 182u) * w;
        // Has to repeat the roof's edge formula with seed 181, so the leaf discs sit on the edge
        // and break up its outline.
        const float edge = h - 40.0f - 20.0f * periodic(x / 24.0f, 0.5f, w / 24, 1, 181u);
        img.disc(x, edge + 4, between(8, 16, rnd(i, 1, 182u)), leaves, 1.5f);
        img.disc(x - 3, edge - 4, between(4, 8, rnd(i, 2, 182u)), lit.withAlpha(0.35f), 2.0f);
    }
    for (int i = 0; i < 22; ++i) {
        const float x = rnd(i, 0, 183u) * w;
        const float len = between(40, 190, rnd(i, 1, 183u));
        const float sway = between(-20, 20, rnd(i, 2, 183u));
        // Vines start 30 pixels from the top, above the roof's lowest possible edge line, so their
        // upper ends are lost among leaves of the same dark tone.
        img.curve(x, h - 30.0f, x + sway, h - 30.0f - len * 0.5f, x + sway * 0.3f, h - 30.0f - len, 2.0f, 1.0f, vine, 1.2f);
        for (int k = 1; k < 6; ++k) {
            const float s = k / 6.0f;
            const float px = x + sway * (2 * (1 - s) * s) + sway * 0.3f * s * s;
            // The vine's bend lies at half its length, so the quadratic's height becomes linear in
            // s and len * s is exact. The sideways part keeps the full curve in the line above.
            const float py = h - 30.0f - len * s;
            img.ellipse(px + ((k % 2) ? 5.0f : -5.0f), py, 6.0f, 2.6f, (k % 2) ? -30.0f : 30.0f, leaves, 1.2f);
        }
    }
}

void waterShimmer(SceneryImage& img) {
    const int w = img.width(), h = img.height();
    img.each([&](int x, int y, Color& p) {
        const float u = x / static_cast<float>(w), v = y / static_cast<float>(h);
        const float n = periodicFbm(u * 8.0f, v * 2.0f, 8, 2, 191u, 3);
        // The lines lie where the sine crosses zero: 6 waves give 12 of them across the tile, bent
        // by up to 1.5 waves of noise. Six is a whole number, so the pattern repeats sideways.
        const float line = std::fabs(std::sin((u * 6.0f + n * 1.5f) * 2.0f * mathf::kPi));
        // The sixth power narrows the lines: a sine value of 0.1 leaves 0.9 to the sixth, about
        // 0.53, and 0.3 leaves about 0.12. The result goes to alpha over plain white.
        const float k = std::pow(mathf::clamp01(1.0f - line), 6.0f) * (0.4f + 0.6f * n);
        p = Color(1.0f, 1.0f, 1.0f, mathf::clamp01(k * 1.4f));
    });
}

// Wraps a painter of a SceneryImage into an art piece's painter.
ArtPiece piece(const char* name, int w, int h, Vec2 pivot, float ppu, bool repeat, bool repeatVertical,
               void (*paint)(SceneryImage&)) {
    // The callback keeps copies of the size, the flags and the function pointer, since it runs
    // after piece() has returned. The working image lives just for the length of one call. The
    // same w and h go to the entry and the image, so the copy fills the canvas.
    ArtPiece p{name, w, h, pivot, ppu, repeat, [w, h, repeat, repeatVertical, paint](PixelCanvas& c) {
                   SceneryImage img(w, h, repeat, repeatVertical);
                   paint(img);
                   img.copyTo(c);
               }};
    // Set by name because it is the last field of ArtPiece, after mipmaps, which keeps its default
    // of true.
    p.repeatVertical = repeatVertical;
    return p;
}

void caveFar(SceneryImage& img) {
    // From far to near the three layers get darker rock, fewer spikes (40, 26, 12) and a longer
    // reach (150, 180, 200). This one has the most glows and a pillar chance of 0.
    caveLayer(img, 201u, Color::rgb8(26, 32, 52), Color::rgb8(56, 74, 100), 40, 150.0f, 0.0f,
              Color::rgb8(120, 255, 230, 200), 60);
}
void caveMid(SceneryImage& img) {
    caveLayer(img, 211u, Color::rgb8(19, 24, 40), Color::rgb8(60, 96, 110), 26, 180.0f, 0.7f,
              Color::rgb8(100, 255, 200, 220), 24);
}
void caveNear(SceneryImage& img) {
    caveLayer(img, 221u, Color::rgb8(11, 14, 26), Color::rgb8(40, 70, 84), 12, 200.0f, 0.5f,
              Color::rgb8(170, 130, 255, 200), 8);
}


// ---- level cards: a glimpse of the level's setting and its number -----------------------------

constexpr int kCardW = 320;
constexpr int kCardH = 180;

void cardSky(SceneryImage& img, Color top, Color bottom) {
    // y is 0 at the bottom, so the card starts at the bottom colour and approaches the top one. It
    // writes every pixel opaque and therefore has to be the first step of a card.
    img.each([&](int, int y, Color& p) { p = opaque(mix(bottom, top, y / static_cast<float>(kCardH))); });
}

void cardStars(SceneryImage& img, std::uint32_t seed, int count) {
    for (int i = 0; i < count; ++i)
        img.disc(rnd(i, 0, seed) * kCardW, between(70, kCardH, rnd(i, 1, seed)), between(0.5f, 1.4f, rnd(i, 2, seed)),
                 Color(1, 1, 1, between(0.4f, 0.9f, rnd(i, 3, seed))));
}

void cardMoon(SceneryImage& img, float x, float y, float r) {
    img.glow(x, y, r * 3.0f, Color::rgb8(255, 244, 214, 70));
    img.disc(x, y, r, Color::rgb8(255, 244, 214));
    img.disc(x - r * 0.3f, y + r * 0.2f, r * 0.25f, Color::rgb8(226, 214, 190, 160));
}

// Everything under a wavy line y = base + waves, as one colour.
void cardRidge(SceneryImage& img, float base, float amp, float phase, Color c) {
    img.each([&](int x, int y, Color& p) {
        // The weights 0.6 and 0.4 add up to 1, so the line stays within amp of base. The wave
        // lengths need not fit the width, because cards do not repeat.
        const float top = base + amp * (0.6f * std::sin(x * 0.021f + phase) + 0.4f * std::sin(x * 0.057f + phase * 2.3f));
        const float k = mathf::clamp01(top - y + 0.5f);
        // Blends over what is already painted and keeps the card opaque. The clamped k softens the
        // outline over one pixel, and the colour's own alpha can thin the whole ridge.
        if (k > 0.0f) p = mix(p, c, k * c.a).withAlpha(1.0f);
    });
}

void forestCard(SceneryImage& img, int level) {
    // The seed differs by level, so every number gets its own picture in the same style. The few
    // values that set the layout, such as the moon and the ground height, use a fixed seed with
    // the level as the index.
    const std::uint32_t seed = 900u + static_cast<std::uint32_t>(level);
    const SceneryLook& look = sceneryLook(Scenery::Forest);
    cardSky(img, look.skyTop, look.skyBottom);
    cardStars(img, seed, 50);
    cardMoon(img, between(40, 280, rnd(level, 1, 901u)), between(120, 150, rnd(level, 2, 901u)), 15);
    cardRidge(img, 78, 14, level * 1.7f, Color::rgb8(52, 44, 104));
    // trunks with round crowns, far ones paler
    for (int layer = 0; layer < 2; ++layer) {
        const Color trunk = layer == 0 ? Color::rgb8(34, 32, 74) : Color::rgb8(16, 16, 36);
        const int count = layer == 0 ? 7 : 4;
        for (int i = 0; i < count; ++i) {
            // One trunk falls somewhere in each equal slot of the width: with 4 trunks a slot is
            // 80 pixels. This spreads them without a visible rhythm.
            const float x = (i + rnd(i, layer, seed)) * kCardW / count;
            const float w = layer == 0 ? between(3, 5, rnd(i, 3, seed)) : between(6, 10, rnd(i, 3, seed));
            // Far trunks end between 95 and 120 and get a crown. Near ones run 10 pixels past the
            // card's top, so no crown is needed and they get a branch instead.
            const float top = layer == 0 ? between(95, 120, rnd(i, 4, seed)) : kCardH + 10.0f;
            img.segment(x, 20, x + between(-4, 4, rnd(i, 5, seed)), top, w, w * 0.7f, trunk, 1.2f);
            if (layer == 0)
                for (int k = 0; k < 4; ++k)
                    img.disc(x + between(-16, 16, rnd(i * 4 + k, 6, seed)), top + between(-6, 10, rnd(i * 4 + k, 7, seed)),
                             between(10, 16, rnd(i * 4 + k, 8, seed)), Color::rgb8(36, 38, 84), 1.2f);
            else
                img.curve(x, top - 60, x + 20, top - 50, x + 46 * (rnd(i, 9, seed) > 0.5f ? 1 : -1), top - 40, 3, 1,
                          trunk, 1.2f);
        }
    }
    // fireflies
    for (int i = 0; i < 10; ++i)
        img.glow(rnd(i, 0, seed + 7) * kCardW, between(40, 110, rnd(i, 1, seed + 7)), 5, Color::rgb8(255, 214, 120, 160));
    // the earth with its grass edge and ferns
    const float ground = between(30, 44, rnd(level, 3, 901u));
    img.each([&](int x, int y, Color& p) {
        const float top = ground + 3.0f * std::sin(x * 0.05f + level);
        // Leaves the scene above the ground line as it is. Below it the soil replaces whatever was
        // there, including the feet of the trunks, and its top 3 pixels become grass.
        if (y > top) return;
        const float n = periodicFbm(x / 24.0f, y / 24.0f, kCardW / 24, 8, seed, 3);
        p = opaque(mix(Color::rgb8(30, 23, 36), Color::rgb8(74, 54, 62), n * 1.2f));
        if (y > top - 3) p = opaque(Color::rgb8(70, 140, 96));
    });
    for (int i = 0; i < 60; ++i) {
        const float x = rnd(i, 0, seed + 9) * kCardW;
        // The same line as the soil's edge above; if one changes, so must the other, or the blades
        // float or sink.
        const float top = ground + 3.0f * std::sin(x * 0.05f + level);
        img.segment(x, top - 1, x + between(-3, 3, rnd(i, 1, seed + 9)), top + between(3, 9, rnd(i, 2, seed + 9)), 1.0f,
                    0.3f, Color::rgb8(96, 170, 120), 1.0f);
    }
}

void cavesCard(SceneryImage& img, int level) {
    const std::uint32_t seed = 930u + static_cast<std::uint32_t>(level);
    const SceneryLook& look = sceneryLook(Scenery::Caves);
    cardSky(img, look.skyTop, mix(look.skyBottom, Color::rgb8(30, 70, 80), 0.5f));
    // far pillars and the roof's teeth
    for (int i = 0; i < 6; ++i) {
        const float x = (i + rnd(i, 0, seed)) * kCardW / 6.0f;
        // The pillars span the full height of the card and come before the roof, the banks and the
        // water, which then cover their ends.
        img.segment(x, 0, x + between(-8, 8, rnd(i, 1, seed)), kCardH, between(6, 12, rnd(i, 2, seed)),
                    between(8, 16, rnd(i, 3, seed)), Color::rgb8(22, 34, 50), 1.5f);
    }
    img.each([&](int x, int y, Color& p) {
        const float roof = kCardH - 14.0f - 6.0f * std::sin(x * 0.04f + level);
        if (y >= roof) p = opaque(mix(Color::rgb8(32, 36, 56), Color::rgb8(58, 64, 90),
                                      periodicFbm(x / 20.0f, y / 20.0f, kCardW / 20, 9, seed, 3)));
    });
    for (int i = 0; i < 14; ++i) {
        const float x = rnd(i, 0, seed + 1) * kCardW, len = between(14, 46, rnd(i, 1, seed + 1));
        const float w = between(4, 9, rnd(i, 2, seed + 1));
        // The teeth hang from 12 pixels below the card's top and are painted after the roof, so
        // they overlap its wavy edge. Each ends in a glow 2 pixels under its tip.
        img.triangle(x - w, kCardH - 12, x + w, kCardH - 12, x + between(-2, 2, rnd(i, 3, seed + 1)), kCardH - 12 - len,
                     Color::rgb8(44, 50, 74), 1.2f);
        img.glow(x, kCardH - 14 - len, 5, Color::rgb8(120, 255, 230, 150));
    }
    // the lake between two banks, with glowing moss and mushrooms on them
    const float water = between(46, 58, rnd(level, 4, 931u));
    const float west = between(50, 110, rnd(level, 5, 931u)), east = west + between(120, 170, rnd(level, 6, 931u));
    img.each([&](int x, int y, Color& p) {
        // Below the surface the banks recede by 0.4 pixels for each pixel of depth, so the lake
        // widens downwards: 30 pixels down, each side is 12 further out.
        const bool bank = x < west - (water - y) * 0.4f || x > east + (water - y) * 0.4f;
        const float floor = 12.0f + 3.0f * std::sin(x * 0.07f);
        // The order of the tests matters: rock first, for the lake bed and for banks up to 4
        // pixels above the water, then water in what is left. The top 3 pixels of a bank become
        // moss.
        if (y < floor || (bank && y < water + 4)) {
            p = opaque(mix(Color::rgb8(26, 30, 46), Color::rgb8(62, 70, 98),
                           periodicFbm(x / 16.0f, y / 16.0f, kCardW / 16, 12, seed + 3, 3)));
            if (bank && y >= water + 1) p = opaque(Color::rgb8(90, 220, 190));
        } else if (y < water) {
            // Keeps 15% of what lies behind, so the pillars show faintly through the water. The
            // top 1.5 pixels are then replaced by a bright surface line.
            p = opaque(mix(p, mix(Color::rgb8(4, 26, 46), Color::rgb8(26, 104, 122), y / water), 0.85f));
            if (y >= water - 1.5f) p = opaque(Color::rgb8(150, 240, 225));
        }
    });
    for (int i = 0; i < 5; ++i) {
        // Picks a bank, then a place on it at least 14 pixels from the water and 8 from the card's
        // side. The west bank ends at 50 or more and the east one starts at 280 or less, so both
        // ranges keep some width.
        const float x = rnd(i, 0, seed + 5) < 0.5f ? between(8, west - 14, rnd(i, 1, seed + 5))
                                                  : between(east + 14, kCardW - 8, rnd(i, 1, seed + 5));
        const float h = between(6, 11, rnd(i, 2, seed + 5));
        img.glow(x, water + 4 + h, 12, Color::rgb8(150, 120, 255, 90));
        img.segment(x, water + 4, x, water + 4 + h, 1.5f, 1.2f, Color::rgb8(214, 204, 222), 1.0f);
        img.ellipse(x, water + 4 + h, 5, 3, 0, Color::rgb8(170, 140, 255), 1.0f);
    }
}

void canopyCard(SceneryImage& img, int level) {
    const std::uint32_t seed = 960u + static_cast<std::uint32_t>(level);
    const SceneryLook& look = sceneryLook(Scenery::Canopy);
    cardSky(img, look.skyTop, look.skyBottom);
    cardStars(img, seed, 90);
    cardMoon(img, between(60, 260, rnd(level, 1, 961u)), between(110, 140, rnd(level, 2, 961u)), 24);
    // the forest roof far below
    cardRidge(img, 26, 8, level * 0.9f, Color::rgb8(30, 30, 78));
    // wind
    for (int i = 0; i < 6; ++i) {
        const float y = between(60, 160, rnd(i, 0, seed + 2)), x = rnd(i, 1, seed + 2) * kCardW;
        img.curve(x, y, x + 40, y + 6, x + 90, y, 0.8f, 0.3f, Color(0.8f, 0.85f, 1.0f, 0.35f), 1.0f);
    }
    // a branch across with leaf clusters, and another higher up
    const Color bark = Color::rgb8(58, 40, 52), leaf = Color::rgb8(46, 92, 86);
    for (int b = 0; b < 2; ++b) {
        // The first branch crosses the whole card low down, from -10 to 330; the second starts at
        // x = 140, higher up, and leaves on the right. The ends past the card hide the round caps.
        const float y0 = b == 0 ? between(36, 56, rnd(level, 3, 961u)) : between(120, 150, rnd(level, 4, 961u));
        const float y1 = y0 + between(-16, 16, rnd(level, 5 + b, 961u));
        const float ax = b == 0 ? -10.0f : 140.0f, bx = b == 0 ? kCardW + 10.0f : kCardW + 10.0f;
        img.curve(ax, y0, (ax + bx) * 0.5f, (y0 + y1) * 0.5f + 12, bx, y1, b == 0 ? 9.0f : 5.0f, b == 0 ? 7.0f : 3.0f, bark,
                  1.5f);
        for (int i = 0; i < 7; ++i) {
            const float t = (i + 0.5f) / 7.0f, u = 1 - t;
            const float x = ax * u * u + (ax + bx) * t * u + bx * t * t;
            // The bend lies 12 above the average of y0 and y1, and the quadratic counts it twice,
            // hence y0 + y1 + 24. With t = 0.5 and both ends at 40 the height is 46. A change to
            // the 12 above needs twice that change here.
            const float y = y0 * u * u + ((y0 + y1) + 24) * t * u + y1 * t * t;
            for (int k = 0; k < 3; ++k)
                img.ellipse(x + between(-12, 12, rnd(i * 3 + k, b, seed + 4)), y + between(2, 12, rnd(i * 3 + k, 3, seed + 4)),
                            7, 3.5f, between(-40, 40, rnd(i * 3 + k, 4, seed + 4)), mix(leaf, Color::rgb8(110, 170, 140),
                            rnd(i * 3 + k, 5, seed + 4)), 1.0f);
        }
    }
    // vines from the top
    for (int i = 0; i < 5; ++i) {
        const float x = rnd(i, 0, seed + 6) * kCardW, len = between(30, 80, rnd(i, 1, seed + 6));
        img.curve(x, kCardH + 2, x + 8, kCardH - len * 0.5f, x + 2, kCardH - len, 1.6f, 0.6f, Color::rgb8(40, 84, 72), 1.0f);
    }
}

// Digits 0..9 on a 3 x 5 grid, rows top to bottom.
constexpr const char* kDigits[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"}};

// The level's number (1-based) in a dark plaque at the top left.
void cardNumber(SceneryImage& img, int number) {
    // The number must not be negative, because every character is used as an index into the digit
    // table and a minus sign would fall outside it.
    const std::string text = std::to_string(number);
    const float cell = 7.0f, gap = 4.0f;
    // Three cells per digit plus a gap between digits: 12 needs 2 * 3 * 7 + 4 = 46 pixels. The
    // plaque takes its size from this, so longer numbers get a wider one.
    const float w = text.size() * 3 * cell + (text.size() - 1) * gap;
    const float x0 = 20.0f, top = kCardH - 18.0f;
    img.ellipse(x0 + w * 0.5f, top - 2.5f * cell, w * 0.5f + 14, 2.5f * cell + 10, 0, Color(0.02f, 0.02f, 0.08f, 0.55f), 6);
    const Color gold = Color::rgb8(255, 226, 140);
    for (std::size_t d = 0; d < text.size(); ++d)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (kDigits[text[d] - '0'][r][c] == '#') {
                    // The row is subtracted because the table lists rows from the top while y runs
                    // up. With top at 162 the first row is centred at 158.5 and the last at 130.5.
                    const float cx = x0 + d * (3 * cell + gap) + (c + 0.5f) * cell, cy = top - (r + 0.5f) * cell;
                    // The radius of 4.34 is more than half the 7 pixel cell, so neighbouring dots
                    // merge into strokes.
                    img.disc(cx, cy, cell * 0.62f, gold, 1.0f);
                }
}

void cardFrame(SceneryImage& img) {
    img.each([&](int x, int y, Color& p) {
        // Paints a solid border 4 pixels wide over the scene, so it belongs after the other steps
        // or strokes would run across it.
        if (x < 4 || y < 4 || x >= kCardW - 4 || y >= kCardH - 4) p = opaque(Color::rgb8(255, 226, 140));
    });
}

ArtPiece levelCard(Scenery scenery, int number) {
    // Indexed by the value of the Scenery enum, so the names must stay in the order of its values,
    // with one for each.
    static constexpr const char* kNames[kSceneryCount] = {"LevelCardForest", "LevelCardCaves", "LevelCardCanopy"};
    char name[32];
    // The number is padded to two digits, so level 7 of the forest becomes LevelCardForest07. Code
    // that looks a card up by name has to build it the same way.
    std::snprintf(name, sizeof name, "%s%02d", kNames[static_cast<int>(scenery)], number);
    ArtPiece p{name, kCardW, kCardH, {0.5f, 0.5f}, 100, false, [scenery, number](PixelCanvas& c) {
                   SceneryImage img(kCardW, kCardH, false, false);
                   // Any setting other than Forest and Caves gets the canopy card, so a new one
                   // needs its own branch here. The plaque and the frame follow the scene because
                   // both lie on top of it.
                   if (scenery == Scenery::Forest) forestCard(img, number);
                   else if (scenery == Scenery::Caves) cavesCard(img, number);
                   else canopyCard(img, number);
                   cardNumber(img, number);
                   cardFrame(img);
                   img.copyTo(c);
               }};
    return p;
}

}  // namespace

std::vector<ArtPiece> SceneryArt::pieces() {
    // The decoration sheets take their size from the cell constants that cellAt uses, so the grid
    // and the texture stay in step: 4 columns and 2 rows of 128 pixel cells make 512 by 256.
    const int dw = kDecorCell * kDecorColumns, dh = kDecorCell * kDecorRows;
    // The pixels per unit set how large a piece appears: 256 pixels at 64 cover 4 units and at
    // 51.2 cover 5. The two flags after that are repeat sideways and repeat upwards; ground fills
    // set both, while strips and backdrops set the first.
    std::vector<ArtPiece> list{
        piece("ForestEarth", 256, 256, {0.5f, 0.5f}, 64, true, true, forestEarth),
        piece("CaveRock", 256, 256, {0.5f, 0.5f}, 51.2f, true, true, caveRock),
        piece("CanopyBark", 256, 256, {0.5f, 0.5f}, 85.3f, true, true, canopyBark),
        piece("ForestTop", 256, 64, {0.5f, 0.3f}, 64, true, false, forestTop),
        piece("CaveTop", 256, 64, {0.5f, 0.3f}, 64, true, false, caveTop),
        piece("CanopyTop", 256, 64, {0.5f, 0.3f}, 64, true, false, canopyTop),
        piece("ForestDecor", dw, dh, {0.5f, 0.5f}, 64, false, false, forestDecor),
        piece("CaveDecor", dw, dh, {0.5f, 0.5f}, 64, false, false, caveDecor),
        piece("CanopyDecor", dw, dh, {0.5f, 0.5f}, 64, false, false, canopyDecor),
        piece("ForestHills", 1024, 256, {0.5f, 0.0f}, 32, true, false, forestHills),
        piece("ForestTrees", 1024, 256, {0.5f, 0.0f}, 25.6f, true, false, forestTrees),
        piece("ForestNear", 1024, 512, {0.5f, 0.0f}, 32, true, false, forestNear),
        piece("CaveFar", 1024, 512, {0.5f, 0.0f}, 25.6f, true, false, caveFar),
        piece("CaveMid", 1024, 512, {0.5f, 0.0f}, 25.6f, true, false, caveMid),
        piece("CaveNear", 1024, 512, {0.5f, 0.0f}, 25.6f, true, false, caveNear),
        piece("CanopyStars", 1024, 256, {0.5f, 0.0f}, 21.3f, true, false, canopyStars),
        piece("CanopyFar", 1024, 256, {0.5f, 0.0f}, 25.6f, true, false, canopyFar),
        piece("CanopyMid", 1024, 512, {0.5f, 0.0f}, 36.6f, true, false, canopyMid),
        piece("CanopyWind", 1024, 256, {0.5f, 0.0f}, 18.3f, true, false, canopyWind),
        piece("CanopyVines", 1024, 256, {0.5f, 0.0f}, 32, true, false, canopyVines),
        piece("WaterShimmer", 256, 32, {0.5f, 0.5f}, 64, true, false, waterShimmer),
    };
    // A card for every level number in every setting; only those shown are ever painted.
    std::vector<ArtPiece> out = std::move(list);
    // Casting k relies on the settings being numbered from 0 without gaps. Level numbers start at
    // 1, as printed on the cards. The entries hold just a callback and a few values, so listing
    // them costs little until one is painted.
    for (int k = 0; k < kSceneryCount; ++k)
        for (int n = 1; n <= kCardNumbers; ++n) out.push_back(levelCard(static_cast<Scenery>(k), n));
    return out;
}

}  // namespace qm
