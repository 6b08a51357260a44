/*
 * Describes the menu pictures as a list of pieces, each with a name, size, pivot and painter, and
 * draws them when those painters are called. Small widgets are built from canvas shapes, while the
 * large scenes are layered from a sky, a moon and ridges of hills, each painted over the one
 * before. Two vertical directions are in use: shape coordinates grow upwards, but the rows of
 * setPixel, blendPixel and mapPixels count down from the top. Random-looking details come from
 * noise with fixed seeds, and the animated backdrop varies only with its frame's phase.
 */
#include "engine/render/procedural/ui_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/render/procedural/noise.h"

namespace qm {

namespace {

const Color kInk = Color::rgb8(14, 12, 34);
const Color kNight = Color::rgb8(30, 26, 70);
const Color kMoon = Color::rgb8(255, 244, 214);
const Color kGold = Color::rgb8(255, 226, 140);

// A rounded box filling the canvas, for sliced drawing: fill, then a rim of `rim` pixels.
void box(PixelCanvas& c, Color fill, Color rim, float radius, float rim_) {
    c.setTransform({0, 0});
    const Vec2 centre{c.width() * 0.5f, c.height() * 0.5f};
    // One pixel stays free on each side: a canvas 64 wide gives a half width of 31, so the box
    // runs from 1 to 63.
    const Vec2 half{c.width() * 0.5f - 1.0f, c.height() * 0.5f - 1.0f};
    c.roundedRect(centre, half, radius, rim);
    const Vec2 inner = half - Vec2{rim_, rim_};
    // Shrinking the radius by the rim keeps both corners concentric and the rim evenly wide, for
    // example 14 outside and 12 inside for a rim of 2. The floor of 1 keeps it positive when the
    // rim is as wide as the radius.
    const float innerRadius = std::max(radius - rim_, 1.0f);
    // The inside takes the fill's colour and alpha, so a clear fill leaves only the rim.
    c.mapPixels([&](int x, int y, Color px) {
        // Samples the pixel's centre and flips the row, since the box is measured with y upwards.
        const Vec2 p{x + 0.5f, c.height() - (y + 0.5f)};
        const float d = sdf::roundedBox(p, centre, inner, innerRadius);
        // The signed distance becomes a one-pixel soft edge: full fill at -0.5 or less, half at 0,
        // none from 0.5 on.
        const float inside = mathf::clamp01(0.5f - d);
        return inside > 0.0f ? Color::lerp(px, fill, inside) : px;
    });
}

// Direct pixel loops for the large pictures: cheap to paint at start-up.
void nightSky(PixelCanvas& c, float phase, std::uint32_t seed) {
    const int w = c.width(), h = c.height();
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(h);
        const Color sky = Color::lerp(Color::rgb8(22, 20, 58), Color::rgb8(64, 52, 112), t);
        for (int x = 0; x < w; ++x) c.setPixel(x, y, sky);
    }
    // Stars twinkle with the phase.
    for (int i = 0; i < w * h / 900; ++i) {
        // One star per 900 pixels gives 64 on a 320 x 180 picture. Position depends on the index
        // and seed but not on the phase, so stars stay put from frame to frame.
        const int x = static_cast<int>(noise::hash(i, 0, seed) * (w - 1));
        const int y = static_cast<int>(noise::hash(i, 1, seed) * h * 0.7f);
        // Adding i sets each star a radian apart so they do not blink together. The value swings
        // between 0.1 and 1, and one whole phase is one full turn.
        const float tw = 0.55f + 0.45f * std::sin(phase * mathf::kPi * 2.0f + i);
        c.blendPixel(x, y, Color(1.0f, 0.97f, 0.9f, 0.5f + 0.5f * tw * noise::hash(i, 2, seed)));
    }
}

void hills(PixelCanvas& c, float base, float amplitude, float scroll, Color color, std::uint32_t seed) {
    const int w = c.width(), h = c.height();
    for (int x = 0; x < w; ++x) {
        // The scroll is in pixels and moves the ridge to the left as it grows.
        const float u = (static_cast<float>(x) + scroll) / static_cast<float>(w);
        // With base 0.34, amplitude 0.22 and a height of 180, a noise value of 0.5 puts the ridge
        // at row 118.8 - 19.8 = 99. Everything below it is filled.
        const float top = h * (1.0f - base) - amplitude * h * noise::fbm(u * 4.0f, 0.5f, seed, 3);
        // A ridge reaching above the picture would give a negative row, so the fill starts at row
        // 0 at the earliest.
        for (int y = std::max(0, static_cast<int>(top)); y < h; ++y) c.setPixel(x, y, color);
    }
}

void backdropFrame(PixelCanvas& c, int frame) {
    // The phase stops short of 1: frame 11 of 12 gives about 0.917, and the full turn is frame 0
    // again, so no frame is shown twice.
    const float phase = static_cast<float>(frame) / UiArt::kBackdropFrames;
    nightSky(c, phase, 91u);
    c.setTransform({0, 0});
    const Vec2 moon{c.width() * 0.76f, c.height() * 0.72f};
    // The halo breathes once per loop: at a height of 180 its radius is 57.6 pixels, plus or minus
    // 3.6.
    c.glow(moon, c.height() * (0.32f + 0.02f * std::sin(phase * mathf::kPi * 2.0f)), kMoon.withAlpha(0.35f));
    c.circle(moon, c.height() * 0.09f, kMoon);
    // The far ridge goes first so that the near, darker one covers it. The near one scrolls twice
    // as far, 8 pixels against 4 at frame 6, which gives the depth.
    hills(c, 0.34f, 0.22f, phase * 8.0f, Color::rgb8(38, 34, 86), 7u);
    hills(c, 0.18f, 0.16f, phase * 16.0f, Color::rgb8(20, 18, 52), 13u);
    // Fireflies drift round a loop, so the last frame runs into the first.
    for (int i = 0; i < 14; ++i) {
        const float a = phase * mathf::kPi * 2.0f + i * 2.1f;
        // With cos(a) across and sin(2a) up, each firefly traces a figure of eight 20 pixels wide
        // and 12 high round its own spot.
        const Vec2 p{c.width() * (0.08f + 0.84f * noise::hash(i, 5, 3u)) + 10.0f * std::cos(a),
                     c.height() * (0.12f + 0.3f * noise::hash(i, 6, 3u)) + 6.0f * std::sin(a * 2.0f)};
        c.glow(p, 7.0f, Color(1.0f, 0.9f, 0.5f, 0.5f + 0.4f * std::sin(a)));
    }
}

void levelCard(PixelCanvas& c) {
    nightSky(c, 0.0f, 57u);
    c.setTransform({0, 0});
    c.glow({c.width() * 0.3f, c.height() * 0.7f}, c.height() * 0.3f, kMoon.withAlpha(0.3f));
    c.circle({c.width() * 0.3f, c.height() * 0.7f}, c.height() * 0.1f, kMoon);
    hills(c, 0.3f, 0.2f, 0.0f, Color::rgb8(40, 36, 90), 21u);
    hills(c, 0.14f, 0.1f, 0.0f, Color::rgb8(22, 20, 54), 23u);
    // A frame in the card itself, so the card needs one image only.
    const int w = c.width(), h = c.height();
    // Drawn last, or the hills would cover the lower edge.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 4 || y < 4 || x >= w - 4 || y >= h - 4) c.setPixel(x, y, kGold);
}

// A pale hand pointing up, outlined in the night's indigo, its fingertip glowing gold.
void hintFinger(PixelCanvas& c) {
    c.setTransform({0, 0});
    const Color rim = Color::rgb8(30, 26, 70, 235);
    const Color skin = Color::rgb8(232, 226, 255, 240);
    // This centre matches the pivot given in pieces(): 0.375 * 96 = 36 and 0.86 * 128 is about
    // 110. Move the fingertip and the pivot together.
    c.glow({36, 110}, 18, Color(kGold.r, kGold.g, kGold.b, 0.8f));
    for (int pass = 0; pass < 2; ++pass) {
        // The whole hand is drawn 3 pixels larger in the rim colour, then again at its own size in
        // the skin colour. Outlining part by part would leave dark lines where fingers and palm
        // overlap.
        const float grow = pass == 0 ? 3.0f : 0.0f;
        const Color color = pass == 0 ? rim : skin;
        c.capsule({36, 108}, {36, 56}, 10 + grow, 11 + grow, color);
        c.roundedRect({50, 36}, {26 + grow, 26 + grow}, 14, color);
        c.circle({58, 62}, 10 + grow, color);
        c.circle({72, 56}, 9 + grow, color);
        c.capsule({26, 44}, {14, 64}, 8 + grow, 7 + grow, color);
    }
    c.circle({33, 104}, 4, Color(1, 1, 1, 0.5f), 3.0f);
}

void appIcon(PixelCanvas& c) {
    // Puts the origin at the middle of the 256 x 256 canvas, so left and right parts differ only
    // in the sign of x.
    c.setTransform({128, 128});
    c.circle({0, 0}, 124, kNight);
    c.glow({0, 10}, 120, kMoon.withAlpha(0.35f));
    c.circle({0, 10}, 78, kMoon);
    c.circle({-22, 26}, 12, Color::rgb8(236, 222, 190));
    c.circle({24, -14}, 8, Color::rgb8(236, 222, 190));
    // The moth against the moon: two pairs of wings, a body and feelers.
    const Color wing = kInk;
    c.ellipse({-44, 18}, {46, 30}, wing);
    c.ellipse({44, 18}, {46, 30}, wing);
    c.ellipse({-30, -24}, {28, 22}, wing);
    c.ellipse({30, -24}, {28, 22}, wing);
    c.capsule({0, 40}, {0, -52}, 9, 5, wing);
    c.curve({-3, 44}, {-14, 70}, {-30, 78}, 2.5f, 1.5f, wing);
    c.curve({3, 44}, {14, 70}, {30, 78}, 2.5f, 1.5f, wing);
    c.circle({-46, 20}, 7, kGold.withAlpha(0.9f));
    c.circle({46, 20}, 7, kGold.withAlpha(0.9f));
}

}  // namespace

ArtPiece UiArt::icon() { return {"AppIcon", 256, 256, {0.5f, 0.5f}, 100, false, appIcon}; }

std::vector<ArtPiece> UiArt::pieces() {
    std::vector<ArtPiece> out;
    out.push_back({"UiPanel", 64, 64, {0.5f, 0.5f}, 100, false,
                   [](PixelCanvas& c) { box(c, Color::rgb8(20, 18, 48, 225), Color::rgb8(150, 140, 220, 200), 14, 2); }});
    out.push_back({"UiButton", 64, 64, {0.5f, 0.5f}, 100, false,
                   [](PixelCanvas& c) { box(c, Color::rgb8(46, 40, 100, 235), Color::rgb8(190, 180, 255, 230), 12, 2); }});
    out.push_back({"UiFrame", 64, 64, {0.5f, 0.5f}, 100, false,
                   [](PixelCanvas& c) { box(c, Color(0, 0, 0, 0), kGold, 14, 4); }});
    out.push_back({"UiTrack", 64, 24, {0.5f, 0.5f}, 100, false,
                   [](PixelCanvas& c) { box(c, Color::rgb8(12, 10, 30, 230), Color::rgb8(120, 110, 190, 220), 10, 2); }});
    out.push_back({"UiFill", 64, 24, {0.5f, 0.5f}, 100, false,
                   [](PixelCanvas& c) { box(c, Color::rgb8(255, 214, 120), Color::rgb8(255, 240, 200), 10, 2); }});
    out.push_back({"UiCheck", 64, 64, {0.5f, 0.5f}, 100, false, [](PixelCanvas& c) {
                       c.setTransform({0, 0});
                       // Both strokes share the point (28, 16), and their round ends close the
                       // corner of the tick.
                       c.capsule({14, 32}, {28, 16}, 5, 5, kGold);
                       c.capsule({28, 16}, {52, 48}, 5, 5, kGold);
                   }});
    out.push_back({"UiArrow", 64, 64, {0.5f, 0.5f}, 100, false,
                   [](PixelCanvas& c) { c.triangle({18, 8}, {18, 56}, {54, 32}, kGold); }});
    // The tutorial's gesture hints: a hand whose fingertip (the pivot) touches and drags,
    // and the ring a tap leaves.
    out.push_back({"HintFinger", 96, 128, {0.375f, 0.86f}, 100, false, hintFinger});
    out.push_back({"HintTap", 128, 128, {0.5f, 0.5f}, 100, false, [](PixelCanvas& c) {
                       c.mapPixels([](int x, int y, Color p) {
                           const float d = std::hypot(x + 0.5f - 64.0f, y + 0.5f - 64.0f);
                           // The ring is strongest at 54 pixels from the centre and fades to
                           // nothing at 48 and 60; at 51 the factor is 0.5, so the alpha is 0.45.
                           const float a = std::clamp(1.0f - std::abs(d - 54.0f) / 6.0f, 0.0f, 1.0f);
                           return a > 0.0f ? Color(kGold.r, kGold.g, kGold.b, a * 0.9f) : p;
                       });
                   }});
    out.push_back({"LevelCard", 320, 180, {0.5f, 0.5f}, 100, false, levelCard});
    // Each painter captures i by value because it runs after this loop has ended.
    for (int i = 0; i < kBackdropFrames; ++i)
        out.push_back({"MenuBackdrop_" + std::to_string(i), 320, 180, {0.5f, 0.5f}, 100, false,
                       [i](PixelCanvas& c) { backdropFrame(c, i); }});
    out.push_back(icon());
    return out;
}

}  // namespace qm
