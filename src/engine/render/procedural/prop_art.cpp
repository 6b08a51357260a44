/*
 * Builds lists of paintable sprites: each list function returns ArtPiece entries that carry a
 * name, pixel size, pivot, pixels per unit and a callback that draws on a PixelCanvas. Pixels
 * appear when a caller runs the callback, not while the lists are built, and many callbacks use
 * coordinates fixed to the size given in their own entry. Shapes are laid down back to front, so
 * the order of calls decides what covers what. Shape calls take y up from the bottom edge, while
 * mapPixels hands over rows counted from the top.
 */
#include "engine/render/procedural/prop_art.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/procedural/noise.h"

namespace qm {

namespace {

const Color kStone = Color::rgb8(92, 96, 124);
const Color kStoneDark = Color::rgb8(58, 60, 86);
const Color kWarm = Color::rgb8(255, 190, 92);
const Color kWarmCore = Color::rgb8(255, 242, 200);
const Color kMetal = Color::rgb8(110, 118, 150);
const Color kMetalDark = Color::rgb8(60, 64, 92);

// The origin (64, 8) matches the pivot in props(): 0.5 * 128 = 64 and 8 / 256 * 256 = 8, so local
// y = 0 is the line the post stands on. Both variants share this geometry and differ in the
// crystal's colour, so one can replace the other without a jump. The highest point is the crystal
// tip at 244 + 8 = 252, inside the 256 rows.
void checkpoint(PixelCanvas& c, bool lit) {
    // A stone post with a moth-wing crystal on top; the glow effect adds the light.
    c.setTransform({64, 8});
    c.roundedRect({0, 14}, {34, 12}, 6, kStoneDark);
    c.roundedRect({0, 16}, {30, 9}, 5, kStone);
    c.roundedRect({0, 90}, {12, 70}, 5, kStoneDark);
    // The face is narrower than the dark post and shifted left, which leaves 2 pixels of dark on
    // the left and 6 on the right. Scaling a colour scales its alpha too, so the added term brings
    // it back: 1.08 - 0.08 = 1.
    c.roundedRect({-2, 90}, {8, 68}, 4, kStone * 1.08f + Color(0, 0, 0, -0.08f));
    for (int i = 0; i < 4; ++i) c.capsule({-10, 40.0f + i * 28.0f}, {10, 44.0f + i * 28.0f}, 1.2f, 1.2f, kStoneDark);
    c.roundedRect({0, 164}, {22, 6}, 3, kStoneDark);
    Color crystal = lit ? Color::rgb8(255, 226, 120) : Color::rgb8(180, 190, 230);
    // The halo goes down first so the crystal covers its middle. The next two triangles share the
    // edge from (0, 244) to (0, 170) and form a darker left facet and a full-colour right one.
    c.glow({0, 206}, 40.0f, crystal.withAlpha(0.45f));
    c.triangle({0, 244}, {-20, 200}, {0, 170}, crystal * 0.85f + Color(0, 0, 0, 0.15f));
    c.triangle({0, 244}, {20, 200}, {0, 170}, crystal);
    c.triangle({0, 236}, {-9, 202}, {0, 180}, Color(1, 1, 1, 0.55f));
}

void lantern(PixelCanvas& c) {
    // The origin is the bottom centre of the canvas although the piece's pivot is its top centre,
    // so heights here are measured up from the tassel, not down from the hook.
    c.setTransform({48, 0});
    c.capsule({0, 150}, {0, 124}, 1.5f, 1.5f, kMetalDark);
    c.glow({0, 78}, 46.0f, kWarm.withAlpha(0.55f));
    c.roundedRect({0, 120}, {16, 5}, 3, kMetalDark);
    c.ellipse({0, 80}, {24, 38}, Color::rgb8(210, 110, 60));
    c.ellipse({0, 80}, {19, 33}, Color::rgb8(255, 170, 80));
    c.ellipse({0, 82}, {10, 18}, kWarmCore);
    // The outer ribs bulge to 0.25 * 12 + 0.5 * 22 + 0.25 * 12 = 17 pixels at mid-height, which
    // keeps them within the 19 pixel inner ellipse. With i = 0 the rib is a straight line.
    for (int i = -1; i <= 1; ++i) c.curve({i * 12.0f, 116}, {i * 22.0f, 80}, {i * 12.0f, 44}, 1.2f, 1.2f, Color::rgb8(170, 80, 50, 200));
    c.roundedRect({0, 40}, {12, 4}, 2, kMetalDark);
    c.capsule({0, 36}, {0, 22}, 2.0f, 1.0f, Color::rgb8(210, 110, 60));
}

// A larger compress gives a taller spring: 1.0 puts top at 76 and 0.35 at 39.6. The base plate
// stays fixed and the coils and leaf cap follow top, so both pictures share the same foot and
// canvas size.
void spring(PixelCanvas& c, float compress) {
    c.setTransform({64, 6});
    c.roundedRect({0, 8}, {54, 8}, 4, kMetalDark);
    float top = 20.0f + 56.0f * compress;
    int coils = 4;
    for (int i = 0; i < coils; ++i) {
        // Each coil takes a quarter of the height between 18 and top. It is a light stroke going
        // right over the first half and a darker one coming back over the second, and y2 equals
        // the next coil's y0, so the zigzag stays joined at any height.
        float y0 = 18.0f + (top - 18.0f) * i / coils;
        float y1 = 18.0f + (top - 18.0f) * (i + 0.5f) / coils;
        float y2 = 18.0f + (top - 18.0f) * (i + 1.0f) / coils;
        c.capsule({-30, y0}, {30, y1}, 3.5f, 3.5f, Color::rgb8(200, 170, 90));
        c.capsule({30, y1}, {-30, y2}, 3.5f, 3.5f, Color::rgb8(150, 120, 60));
    }
    // a broad leaf cap on top, the glow effect lights it during a launch
    c.ellipse({0, top + 10}, {58, 12}, Color::rgb8(60, 130, 90));
    c.ellipse({0, top + 13}, {52, 8}, Color::rgb8(110, 200, 130));
    c.capsule({-44, top + 13}, {44, top + 13}, 1.2f, 1.2f, Color::rgb8(40, 100, 70));
}

void laserEmitter(PixelCanvas& c) {
    c.setTransform({48, 48});
    c.roundedRect({-6, 0}, {30, 30}, 10, kMetalDark);
    c.roundedRect({-6, 2}, {26, 26}, 8, kMetal);
    c.roundedRect({26, 0}, {14, 10}, 4, kMetalDark);
    c.glow({8, 0}, 24.0f, Color(1.0f, 0.3f, 0.3f, 0.5f));
    c.circle({8, 0}, 11.0f, Color::rgb8(90, 20, 30));
    c.circle({8, 0}, 7.0f, Color::rgb8(255, 90, 80));
    c.circle({6, 2}, 2.5f, Color(1, 1, 1, 0.9f));
    for (int i = 0; i < 4; ++i) {
        // The four bolts sit at 45 degrees plus quarter turns (0.785 radians is about pi / 4), 20
        // pixels from the plate's centre at (-6, 2), so each is about 14 pixels away along both
        // axes.
        float a = i * mathf::kPi * 0.5f + 0.785f;
        c.circle({-6 + std::cos(a) * 20.0f, 2 + std::sin(a) * 20.0f}, 2.5f, kMetalDark);
    }
}

void curtain(PixelCanvas& c) {
    // The respawn curtain: a deep night blue that darkens towards the edges, a few dim
    // stars and a faint moth in the middle, so the wait reads as a pause, not a blank.
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    // Overwrites the whole canvas, so it has to come before the stars and the moth. At a corner u
    // and v are near 0.5 and (0.25 + 0.25) * 2.2 = 1.1 clamps to the rim colour, while the middle
    // of a side reaches 0.55. Alpha is set to 1 after the blend to keep the curtain solid.
    c.mapPixels([w, h](int x, int y, Color) {
        const float u = (x + 0.5f) / w - 0.5f;
        const float v = (y + 0.5f) / h - 0.5f;
        const float edge = std::min(1.0f, (u * u + v * v) * 2.2f);
        const Color centre = Color::rgb8(34, 30, 62);
        const Color rim = Color::rgb8(8, 7, 18);
        Color col = centre * (1.0f - edge) + rim * edge;
        col.a = 1.0f;
        return col;
    });
    // The stars are placed in plain canvas pixels, so they must be drawn before setTransform moves
    // the origin to the centre for the moth.
    for (int i = 0; i < 40; ++i) {
        const float x = noise::hash(i, 3, 91) * w;
        const float y = noise::hash(i, 4, 91) * h;
        c.circle({x, y}, 0.6f + noise::hash(i, 5, 91) * 0.9f, Color(0.85f, 0.85f, 1.0f, 0.25f + 0.35f * noise::hash(i, 6, 91)));
    }
    c.setTransform({w * 0.5f, h * 0.5f});
    const Color wing = Color(0.62f, 0.58f, 0.9f, 0.16f);
    c.glow({0, 0}, 38.0f, Color(0.7f, 0.66f, 1.0f, 0.12f));
    c.ellipse({-13, -4}, {14, 9}, wing);
    c.ellipse({13, -4}, {14, 9}, wing);
    c.ellipse({-9, 8}, {8, 6}, wing);
    c.ellipse({9, 8}, {8, 6}, wing);
    c.capsule({0, -10}, {0, 12}, 2.5f, 2.0f, Color(0.75f, 0.72f, 1.0f, 0.22f));
}

void cloud(PixelCanvas& c, std::uint32_t seed) {
    c.setTransform({0, 0});
    int puffs = 7;
    // The whole dark pass runs before the light one, so a neighbour's shadow cannot fall on a lit
    // puff. The hashes do not depend on the pass, so a light puff lands on its own dark one, 4
    // pixels higher and 5 smaller, and leaves a shaded underside.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < puffs; ++i) {
            float t = (i + 0.5f) / puffs;
            float x = 30.0f + t * (c.width() - 60.0f);
            float h = std::sin(t * mathf::kPi);
            // The sine makes the middle puffs the biggest: at t = 0.5 the radius is 18 + 26 * (0.7
            // to 1.3), about 36 to 52. Lifting the centre by 0.6 r in the next line keeps the
            // undersides nearly level while the tops vary.
            float r = 18.0f + 26.0f * h * (0.7f + 0.6f * noise::hash(i, 0, seed));
            float y = 34.0f + r * 0.6f + 10.0f * noise::hash(i, 1, seed);
            Color col = pass == 0 ? Color(0.55f, 0.52f, 0.78f, 0.5f) : Color(0.82f, 0.8f, 0.96f, 0.55f);
            c.circle({x, y + pass * 4.0f}, r - pass * 5.0f, col, 6.0f);
        }
}

}  // namespace

// The braces fill the fields of ArtPiece up to paint in order, and the two flags after it keep
// their defaults. Both spring entries and both checkpoint entries have equal sizes and pivots so
// they can be swapped in place.
std::vector<ArtPiece> PropArt::props() {
    std::vector<ArtPiece> out;
    out.push_back({"Checkpoint", 128, 256, {0.5f, 8.0f / 256}, 128, false, [](PixelCanvas& c) { checkpoint(c, false); }});
    out.push_back({"CheckpointLit", 128, 256, {0.5f, 8.0f / 256}, 128, false, [](PixelCanvas& c) { checkpoint(c, true); }});
    out.push_back({"Lantern", 96, 160, {0.5f, 1.0f}, 128, false, lantern});
    out.push_back({"Spring", 128, 112, {0.5f, 6.0f / 112}, 128, false, [](PixelCanvas& c) { spring(c, 1.0f); }});
    out.push_back({"SpringPressed", 128, 112, {0.5f, 6.0f / 112}, 128, false, [](PixelCanvas& c) { spring(c, 0.35f); }});
    out.push_back({"LaserEmitter", 96, 96, {0.5f, 0.5f}, 128, false, laserEmitter});
    out.push_back({"Curtain", 256, 144, {0.5f, 0.5f}, 64, false, curtain});
    // The index is captured by value because the callback runs after the loop has ended. The seeds
    // come out as 17, 48 and 79, one shape for each name.
    for (int i = 0; i < 3; ++i)
        out.push_back({"Cloud" + std::to_string(i), 320, 140, {0.5f, 0.5f}, 64, false,
                       [i](PixelCanvas& c) { cloud(c, 17u + static_cast<std::uint32_t>(i) * 31u); }});
    return out;
}

std::vector<ArtPiece> PropArt::particles() {
    std::vector<ArtPiece> out;
    out.push_back({"Soft", 64, 64, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) { c.glow({32, 32}, 31, Color::white()); }});
    out.push_back({"Fire", 64, 96, {0.5f, 0.4f}, 64, false, [](PixelCanvas& c) {
                       c.glow({32, 38}, 30, Color(1.0f, 0.55f, 0.2f, 0.8f));
                       // The teardrop spans y 12 to 72 and the bounds leave room around it for the
                       // 3 pixel soft edge. Its shade fades with height: t is 0 up to y = 14 and
                       // about 0.83 at the tip, where roughly 0.17 of the alpha is left.
                       c.fill([](Vec2 p) { return sdf::segment(p, {32, 30}, {32, 70}, 18, 2); }, {8, 10}, {56, 90},
                              [](Vec2 p) {
                                  float t = mathf::clamp01((p.y - 14.0f) / 70.0f);
                                  return Color::lerp(Color(1.0f, 0.95f, 0.7f, 1.0f), Color(1.0f, 0.4f, 0.1f, 0.0f), t);
                              },
                              3.0f);
                       c.ellipse({32, 32}, {8, 12}, Color(1.0f, 1.0f, 0.9f, 0.9f), 3.0f);
                   }});
    out.push_back({"Rain", 16, 64, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       // The wide end is at the bottom, and alpha falls with height from about
                       // 0.88 at y = 8 to about 0.43 at y = 56, so the drop trails off upwards.
                       c.fill([](Vec2 p) { return sdf::segment(p, {8, 8}, {8, 56}, 3.5f, 1.0f); }, {0, 0}, {16, 64},
                              [](Vec2 p) { return Color(0.75f, 0.85f, 1.0f, 0.35f + 0.6f * (1.0f - p.y / 64.0f)); });
                   }});
    out.push_back({"Spark", 64, 64, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.glow({32, 32}, 22, Color(1.0f, 0.8f, 0.5f, 0.7f));
                       c.capsule({32, 4}, {32, 60}, 2.5f, 2.5f, Color(1, 0.95f, 0.8f, 0.9f));
                       c.capsule({4, 32}, {60, 32}, 2.5f, 2.5f, Color(1, 0.95f, 0.8f, 0.9f));
                       c.circle({32, 32}, 5, Color::white());
                   }});
    out.push_back({"Ember", 32, 32, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.glow({16, 16}, 15, Color(1.0f, 0.6f, 0.25f, 1.0f));
                       c.circle({16, 16}, 4, Color(1.0f, 0.95f, 0.75f, 1.0f));
                   }});
    out.push_back({"Dust", 32, 32, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.circle({16, 16}, 12, Color(0.8f, 0.76f, 0.92f, 0.6f), 6.0f);
                   }});
    out.push_back({"Smoke", 64, 64, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       // The circles overlap on purpose: where two of them meet at full strength,
                       // alpha builds to 1 - 0.7 * 0.7 = 0.51, which makes the puff denser inside
                       // than at its rim.
                       for (int i = 0; i < 5; ++i)
                           c.circle({20.0f + i * 6.0f, 24.0f + (i % 2) * 10.0f}, 14, Color(0.5f, 0.48f, 0.62f, 0.3f), 8.0f);
                   }});
    out.push_back({"Bubble", 32, 32, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.circle({16, 16}, 13, Color(0.75f, 0.9f, 1.0f, 0.75f), 1.5f);
                       c.circle({16, 16}, 10.5f, Color(0.4f, 0.6f, 0.9f, 0.15f), 1.5f);
                       // Thins the inside and leaves the rim strong. The two discs stack to 0.15 +
                       // 0.75 * 0.85, about 0.79, and 35% of that is about 0.28. The white
                       // highlight lies inside the thinned radius, so it is drawn afterwards to
                       // keep its full alpha.
                       c.mapPixels([](int x, int y, Color p) {
                           float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 16.0f);
                           if (d < 10.5f) p.a *= 0.35f;
                           return p;
                       });
                       c.circle({11, 21}, 3, Color(1, 1, 1, 0.9f));
                   }});
    out.push_back({"Mote", 16, 16, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.glow({8, 8}, 8, Color(0.9f, 0.95f, 1.0f, 1.0f));
                   }});
    return out;
}

std::vector<ArtPiece> PropArt::backdrop() {
    std::vector<ArtPiece> out;
    out.push_back({"Sky", 64, 256, {0.5f, 0.5f}, 16, false, [](PixelCanvas& c) {
                       c.mapPixels([&](int, int y, Color) {
                           float t = y / 255.0f;  // 0 top
                           Color top = Color::rgb8(10, 12, 38);
                           Color mid = Color::rgb8(36, 30, 86);
                           Color low = Color::rgb8(92, 62, 128);
                           // The two ramps meet at t = 0.6, which is row 153, where both give mid.
                           return t < 0.6f ? Color::lerp(top, mid, t / 0.6f) : Color::lerp(mid, low, (t - 0.6f) / 0.4f);
                       });
                   }});
    // The flag belongs to the entry just pushed, so this line must stay directly behind its
    // push_back.
    out.back().mipmaps = false;  // always drawn larger than painted
    out.push_back({"Stars", 512, 256, {0.5f, 0.5f}, 64, true, [](PixelCanvas& c) {
                       for (int i = 0; i < 140; ++i) {
                           float x = noise::hash(i, 0, 7u) * 512.0f;
                           float y = 40.0f + noise::hash(i, 1, 7u) * 216.0f;
                           float b = noise::hash(i, 2, 7u);
                           float r = 0.6f + b * 1.4f;
                           // drawn on both sides of the tile edge so the layer repeats without a seam
                           for (float shift : {-512.0f, 0.0f, 512.0f}) {
                               // A star at x = 510 drawn with shift -512 lands at -2, so the part
                               // of its glow that runs past the right edge appears at the left
                               // one.
                               c.setTransform({shift, 0});
                               if (b > 0.85f) c.glow({x, y}, 6.0f + b * 3.0f, Color(0.8f, 0.85f, 1.0f, 0.5f));
                               c.circle({x, y}, r, Color(0.9f, 0.92f, 1.0f, 0.5f + 0.5f * b), 1.0f);
                           }
                       }
                   }});
    out.back().mipmaps = false;  // always drawn larger than painted
    out.push_back({"Moon", 256, 256, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.glow({128, 128}, 127, Color(0.75f, 0.78f, 1.0f, 0.35f));
                       c.glow({128, 128}, 80, Color(0.85f, 0.86f, 1.0f, 0.35f));
                       // The bounds reach 58 pixels from the centre against a radius of 52, which
                       // leaves room for the soft edge.
                       c.fill([](Vec2 p) { return sdf::circle(p, {128, 128}, 52); }, {70, 70}, {186, 186},
                              [](Vec2 p) {
                                  float n = noise::fbm(p.x / 18.0f, p.y / 18.0f, 5u);
                                  float shade = 0.9f + 0.1f * mathf::clamp01((p.x - p.y) / 100.0f + 0.5f);
                                  Color base = Color::rgb8(246, 240, 220);
                                  // Brightness scales all four channels, so the second term
                                  // refills alpha: with shade 0.95 and n 0.5 the factor is 0.95 *
                                  // 0.95 = 0.9025 and 0.0975 is added back.
                                  return base * (shade * (0.88f + 0.14f * n)) + Color(0, 0, 0, 1.0f - (shade * (0.88f + 0.14f * n)));
                              },
                              1.5f);
                       c.circle({110, 142}, 9, Color(0.8f, 0.78f, 0.78f, 0.35f));
                       c.circle({146, 112}, 13, Color(0.8f, 0.78f, 0.78f, 0.3f));
                       c.circle({140, 150}, 6, Color(0.8f, 0.78f, 0.78f, 0.35f));
                   }});
    out.push_back({"Mountains", 1024, 256, {0.5f, 0.0f}, 64, true, [](PixelCanvas& c) {
                       c.mapPixels([&](int x, int y, Color) {
                           float fx = x / 1024.0f;
                           // periodic ridge so the layer tiles without a seam
                           float ridge = 130.0f + 50.0f * std::sin(fx * 2 * mathf::kPi * 2 + 0.6f) +
                                         28.0f * std::sin(fx * 2 * mathf::kPi * 5 + 1.3f) +
                                         12.0f * std::sin(fx * 2 * mathf::kPi * 11 + 0.2f);
                           // Rows count down, so this turns y into a height above the bottom. The
                           // sines move the ridge between 40 and 220, and with 2, 5 and 11 full
                           // waves across the width both ends meet.
                           float h = 256.0f - y;
                           if (h > ridge + 1.0f) return Color::clear();
                           float edge = mathf::clamp01(ridge + 1.0f - h);
                           float mist = mathf::clamp01(1.0f - h / 140.0f);
                           Color col = Color::lerp(Color::rgb8(48, 40, 98), Color::rgb8(98, 78, 150), mist * 0.8f);
                           col.a = edge;
                           return col;
                       });
                   }});
    out.back().mipmaps = false;  // always drawn larger than painted
    out.push_back({"Forest", 1024, 256, {0.5f, 0.0f}, 64, true, [](PixelCanvas& c) {
                       c.setTransform({0, 0});
                       Color tree = Color::rgb8(20, 22, 52);
                       // The ground strip runs 8 pixels past both sides and 4 below the canvas, so
                       // its anti-aliased border shows along the top alone.
                       c.roundedRect({512, 30}, {520, 34}, 0, tree);
                       for (int copy = -1; copy <= 1; ++copy)
                           for (int i = 0; i < 22; ++i) {
                               // There is one tree for each slot of about 46.5 pixels, moved by up
                               // to 15 either way. The copies one width to the left and right
                               // carry branches across the tile edge.
                               float x = (i + 0.5f) * (1024.0f / 22.0f) + (noise::hash(i, 3, 11u) - 0.5f) * 30.0f + copy * 1024.0f;
                               float h = 90.0f + noise::hash(i, 4, 11u) * 120.0f;
                               float w = 26.0f + noise::hash(i, 5, 11u) * 22.0f;
                               c.capsule({x, 20}, {x, h * 0.5f}, 5, 4, tree);
                               for (int k = 0; k < 4; ++k) {
                                   // Tiers start a quarter of the crown apart but are 1 / 2.6 of
                                   // it tall, so each overlaps the next: for h = 170 the step is
                                   // 32.5 and the height 50. The top tier ends above h, at about
                                   // 233 for the tallest tree, still inside the 256 rows.
                                   float y = 40.0f + k * (h - 40.0f) / 4.0f;
                                   float ww = w * (1.0f - k * 0.2f);
                                   c.triangle({x - ww, y}, {x + ww, y}, {x, y + (h - 40.0f) / 2.6f}, tree, 1.5f);
                               }
                           }
                       // a few fireflies in the undergrowth
                       for (int i = 0; i < 12; ++i) {
                           float x = noise::hash(i, 9, 13u) * 1024.0f;
                           float y = 30.0f + noise::hash(i, 10, 13u) * 80.0f;
                           c.glow({x, y}, 7, Color(1.0f, 0.85f, 0.45f, 0.7f));
                       }
                   }});
    return out;
}

std::vector<ArtPiece> PropArt::basics() {
    std::vector<ArtPiece> out;
    out.push_back({"White", 8, 8, {0.5f, 0.5f}, 8, false, [](PixelCanvas& c) {
                       c.mapPixels([](int, int, Color) { return Color::white(); });
                   }});
    out.push_back({"Circle", 128, 128, {0.5f, 0.5f}, 128, false, [](PixelCanvas& c) {
                       c.circle({64, 64}, 62, Color::white());
                   }});
    out.push_back({"JoystickRing", 256, 256, {0.5f, 0.5f}, 256, false, [](PixelCanvas& c) {
                       c.circle({128, 128}, 124, Color(0.8f, 0.8f, 1.0f, 0.35f));
                       c.circle({128, 128}, 116, Color(0.1f, 0.1f, 0.25f, 0.0f));
                       // mapPixels replaces pixels instead of blending, which is how the middle
                       // ends up fainter than the disc below it. What is left of that disc is a
                       // ring from radius 114 to 124.
                       c.mapPixels([](int x, int y, Color p) {
                           float d = std::hypot(x + 0.5f - 128.0f, y + 0.5f - 128.0f);
                           if (d < 114.0f) p = Color(0.1f, 0.1f, 0.25f, 0.22f);
                           return p;
                       });
                   }});
    out.push_back({"JoystickKnob", 128, 128, {0.5f, 0.5f}, 128, false, [](PixelCanvas& c) {
                       c.glow({64, 64}, 63, Color(0.8f, 0.8f, 1.0f, 0.4f));
                       c.circle({64, 64}, 44, Color(0.85f, 0.84f, 0.98f, 0.8f));
                       c.circle({58, 72}, 14, Color(1, 1, 1, 0.35f), 6.0f);
                   }});
    return out;
}

}  // namespace qm
