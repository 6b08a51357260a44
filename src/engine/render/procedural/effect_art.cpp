/*
 * Paints small effect sprites from layered soft shapes and lists them as art pieces. Each painter
 * works on a canvas in "y up" pixels, and because every call blends over what is already there,
 * the order of calls is the order of layers. The pieces() list pairs each painter with the name,
 * size and pivot it was drawn for, so a change to a painter's coordinates must be matched by its
 * entry there.
 */
#include "engine/render/procedural/effect_art.h"

#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/render/procedural/noise.h"

namespace qm {

namespace {

// Fill and outline share the left end: the outline is wider by kBarMargin on every side.
constexpr int kBarWidth = 128;
constexpr int kBarHeight = 20;
constexpr int kBarMargin = 4;

void jetpackPack(PixelCanvas& c) {
    // Matches the pack the thrusting moth wears: a brass canister with a dark strap and a
    // moonlit rim, so the worn pack and the flying pose read as one thing.
    c.setTransform({24, 8});
    // The dark shape goes down first and the brass one over it is smaller, which leaves a rim 4
    // pixels wide at the sides and 5 at top and bottom.
    c.roundedRect({0, 40}, {14, 32}, 8.0f, Color::rgb8(96, 72, 52));
    c.roundedRect({0, 40}, {10, 27}, 6.0f, Color::rgb8(176, 132, 74));
    c.capsule({-4, 18}, {-4, 62}, 2.0f, 2.0f, Color::rgb8(236, 210, 150, 150));
    c.roundedRect({0, 70}, {16, 5}, 3.0f, Color::rgb8(80, 62, 48));
    c.roundedRect({0, 6}, {9, 5}, 2.0f, Color::rgb8(70, 66, 90));
    c.glow({0, 2}, 8.0f, Color(0.85f, 0.82f, 1.0f, 0.35f));
}

void barFill(PixelCanvas& c) {
    c.setTransform({0, 0});
    const float h = kBarHeight * 0.5f;
    c.roundedRect({kBarWidth * 0.5f, h}, {kBarWidth * 0.5f - 1.0f, h - 2.0f}, h - 3.0f, Color::white(), 1.5f);
    // a brighter streak along the top edge so the bar reads as lit from above
    c.capsule({6, h + 3.0f}, {kBarWidth - 6.0f, h + 3.0f}, 1.5f, 1.5f, Color(1, 1, 1, 0.6f));
}

void barOutline(PixelCanvas& c) {
    c.setTransform({0, 0});
    const float w = kBarWidth + 2.0f * kBarMargin;
    const float h = kBarHeight + 2.0f * kBarMargin;
    c.roundedRect({w * 0.5f, h * 0.5f}, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, h * 0.5f - 1.0f, Color(1, 1, 1, 0.9f), 1.5f);
    c.mapPixels([&](int x, int y, Color p) {
        // The rows of mapPixels run from the top, so y is flipped to suit the box. Inside the box
        // the pixel is replaced, not blended, which turns the nearly opaque white into a dark
        // see-through trough and leaves a white rim about 2.5 pixels wide.
        float d = sdf::roundedBox({x + 0.5f, h - (y + 0.5f)}, {w * 0.5f, h * 0.5f}, {w * 0.5f - 3.5f, h * 0.5f - 3.5f},
                                  h * 0.5f - 3.5f);
        if (d < 0.0f) p = Color(0.05f, 0.05f, 0.15f, 0.45f);
        return p;
    });
}

void dashArrowHead(PixelCanvas& c) {
    c.setTransform({32, 32});
    c.glow({0, 4}, 30.0f, Color(0.78f, 0.74f, 1.0f, 0.45f));
    Color edge(0.86f, 0.84f, 1.0f, 0.95f);
    c.capsule({-16, -10}, {0, 16}, 3.5f, 3.0f, edge);
    c.capsule({16, -10}, {0, 16}, 3.5f, 3.0f, edge);
    c.circle({0, 16}, 3.5f, Color::white());
}

void dashDot(PixelCanvas& c) {
    c.glow({16, 16}, 15.0f, Color(0.8f, 0.76f, 1.0f, 0.7f));
    c.circle({16, 16}, 4.5f, Color(0.95f, 0.94f, 1.0f, 1.0f), 1.5f);
}

void lanternFlame(PixelCanvas& c, int frame) {
    c.setTransform({16, 6});
    // Frames 0 to 3 give a sway of 0, 2.5, 0 and -2.5 pixels, so frame 4 would equal frame 0 and
    // the flip-book loops without a jump.
    const float sway = std::sin(frame * mathf::kPi * 0.5f) * 2.5f;
    const float tall = 1.0f + 0.12f * noise::hash(frame, 0, 29u);
    c.glow({0, 14}, 15.0f, Color(1.0f, 0.7f, 0.35f, 0.55f));
    c.fill([&](Vec2 p) { return sdf::segment(p, {0, 8}, {sway, 8 + 22 * tall}, 7.0f, 1.0f); }, {-12, 0}, {12, 40},
           [&](Vec2 p) {
               float t = mathf::clamp01((p.y - 2.0f) / (26.0f * tall));
               return Color::lerp(Color(1.0f, 0.98f, 0.85f, 1.0f), Color(1.0f, 0.55f, 0.2f, 0.2f), t);
           },
           1.5f);
}

}  // namespace

std::vector<ArtPiece> EffectArt::pieces() {
    std::vector<ArtPiece> out;
    out.push_back({"JetpackPack", 48, 96, {0.5f, 0.5f}, 128, false, jetpackPack});
    out.push_back({"FuelBarFill", kBarWidth, kBarHeight, {0.0f, 0.5f}, 128, false, barFill});
    // The pivot sits kBarMargin pixels in from the left, 4 / 136 of the width, exactly where the
    // fill's left end falls.
    out.push_back({"FuelBarOutline", kBarWidth + 2 * kBarMargin, kBarHeight + 2 * kBarMargin,
                   {static_cast<float>(kBarMargin) / (kBarWidth + 2 * kBarMargin), 0.5f}, 128, false, barOutline});
    out.push_back({"DashArrowHead", 64, 64, {0.5f, 0.5f}, 128, false, dashArrowHead});
    out.push_back({"DashDot", 32, 32, {0.5f, 0.5f}, 128, false, dashDot});
    for (int i = 0; i < 4; ++i)
        out.push_back({"LanternFlame_" + std::to_string(i), 32, 48, {0.5f, 0.5f}, 128, false,
                       [i](PixelCanvas& c) { lanternFlame(c, i); }});
    return out;
}

}  // namespace qm
