/*
 * Holds the fixed look of each scenery as plain data and translates between scenery values, names
 * and looks. The enum value is the index into both the name table and the look table, so the two
 * must keep the enum's order. The looks are built together on first use and then shared by
 * reference. A separate helper appends the vertices of a textured quad with a vertical colour
 * blend.
 */
#include "engine/render/scenery.h"

#include <array>

namespace qm {

namespace {

// Indexed by the enum value. If the count grows without a new entry here, the code still compiles
// and the extra name is empty.
constexpr std::array<std::string_view, kSceneryCount> kSceneryNames{"forest", "caves", "canopy"};

// The view is 16 units tall (orthographic size 8) and the floors of the levels sit near
// y = 0, a third up the view; the layers' heights and bottoms are chosen for that view and
// reach past it (extendUp, extendDown) wherever a climb or a drop could uncover an edge.
SceneryLook forestLook() {
    SceneryLook l;
    l.skyTop = Color::rgb8(10, 12, 38);
    l.skyBottom = Color::rgb8(64, 46, 108);
    // Entries are filled by position, and values left out keep their defaults. That is why the
    // Moon entry spells out white, zero and two false flags: it has to pass them to reach its last
    // value, 8.5.
    l.layers = {
        {"Stars", 1, {0.97f, 0.97f}, 10.0f, 1.0f, false, false},
        {"Moon", 2, {1.0f, 1.0f}, 4.0f, 2.5f, false, false, Color::white(), 0.0f, false, false, 8.5f},
        {"ForestHills", 4, {0.85f, 0.9f}, 8.0f, -3.5f, false, true},
        {"ForestTrees", 5, {0.6f, 0.8f}, 10.0f, -3.0f, false, true},
        {"ForestNear", 6, {0.35f, 0.6f}, 16.0f, -5.0f, true, true},
    };
    l.fill = "ForestEarth";
    l.fillTile = 4.0f;
    l.fillTint = Color::white();
    l.top = "ForestTop";
    l.topAbove = 0.3f;
    l.topBelow = 0.7f;
    l.rimLight = Color::rgb8(168, 156, 214, 90);
    l.rimShade = Color(0.0f, 0.0f, 0.02f, 0.4f);
    l.decor = "ForestDecor";
    // The first number runs from 0 to 7, and only 6 and 7 set the flag; the other two looks follow
    // the same pattern.
    l.decorations = {{0, false, 3.0f, 1.3f}, {1, false, 4.0f, 1.0f}, {2, false, 1.5f, 0.8f}, {3, false, 1.0f, 1.1f},
                     {4, false, 1.5f, 0.7f}, {5, false, 1.5f, 1.4f}, {6, true, 2.0f, 1.6f},  {7, true, 1.5f, 1.1f}};
    l.decorSpacing = 1.7f;
    l.ceilingsReachUp = false;
    l.floatBelow = 0.0f;
    // The deep colour is more opaque than the body, here 0.62 against 0.34, and the surface is the
    // most opaque at 0.85. The other looks keep this order.
    l.waterBody = Color(0.16f, 0.34f, 0.6f, 0.34f);
    l.waterDeep = Color(0.03f, 0.1f, 0.26f, 0.62f);
    l.waterSurface = Color(0.72f, 0.88f, 1.0f, 0.85f);
    return l;
}

SceneryLook cavesLook() {
    SceneryLook l;
    l.skyTop = Color::rgb8(7, 10, 20);
    l.skyBottom = Color::rgb8(14, 28, 40);
    l.layers = {
        {"CaveFar", 4, {0.88f, 0.92f}, 20.0f, -10.0f, true, true},
        {"CaveMid", 5, {0.62f, 0.82f}, 20.0f, -10.0f, true, true},
        {"CaveNear", 6, {0.36f, 0.7f}, 20.0f, -10.0f, true, true},
    };
    l.fill = "CaveRock";
    l.fillTile = 5.0f;
    l.fillTint = Color::white();
    l.top = "CaveTop";
    l.topAbove = 0.3f;
    l.topBelow = 0.7f;
    l.rimLight = Color::rgb8(130, 210, 214, 80);
    l.rimShade = Color(0.0f, 0.01f, 0.03f, 0.45f);
    l.decor = "CaveDecor";
    l.decorations = {{0, false, 3.0f, 1.0f}, {1, false, 1.5f, 1.3f}, {2, false, 1.5f, 1.0f}, {3, false, 3.0f, 0.9f},
                     {4, false, 1.5f, 1.3f}, {5, false, 1.0f, 0.7f}, {6, true, 3.0f, 1.6f},  {7, true, 2.0f, 1.8f}};
    l.decorSpacing = 1.6f;
    // The only look that turns this on.
    l.ceilingsReachUp = true;
    l.floatBelow = 0.0f;
    l.waterBody = Color(0.1f, 0.42f, 0.52f, 0.36f);
    l.waterDeep = Color(0.01f, 0.1f, 0.18f, 0.66f);
    l.waterSurface = Color(0.6f, 1.0f, 0.9f, 0.85f);
    return l;
}

SceneryLook canopyLook() {
    SceneryLook l;
    l.skyTop = Color::rgb8(6, 8, 30);
    l.skyBottom = Color::rgb8(46, 40, 104);
    l.layers = {
        {"CanopyStars", 1, {0.99f, 0.99f}, 12.0f, 0.0f, false, false},
        {"Stars", 1, {0.97f, 0.97f}, 10.0f, 2.0f, false, false},
        {"Moon", 2, {1.0f, 1.0f}, 6.0f, 1.5f, false, false, Color::white(), 0.0f, false, false, -8.0f},
        {"CanopyFar", 4, {0.86f, 0.9f}, 10.0f, -9.0f, false, true},
        {"CanopyMid", 5, {0.6f, 0.8f}, 14.0f, -8.0f, true, true},
        {"CanopyWind", 6, {0.5f, 0.9f}, 14.0f, -4.0f, false, false, Color(1, 1, 1, 0.8f), 1.6f, true},
        {"CanopyVines", 7, {0.4f, 0.75f}, 8.0f, 5.0f, true, false},
    };
    l.fill = "CanopyBark";
    l.fillTile = 3.0f;
    l.fillTint = Color::white();
    l.top = "CanopyTop";
    l.topAbove = 0.3f;
    l.topBelow = 0.7f;
    l.rimLight = Color::rgb8(200, 170, 190, 90);
    l.rimShade = Color(0.02f, 0.0f, 0.02f, 0.42f);
    l.decor = "CanopyDecor";
    l.decorations = {{0, false, 3.0f, 1.2f}, {1, false, 2.0f, 1.3f}, {2, false, 1.0f, 0.9f}, {3, false, 2.0f, 0.8f},
                     {4, false, 1.0f, 0.8f}, {5, false, 2.0f, 0.9f}, {6, true, 3.0f, 2.0f},  {7, true, 2.0f, 1.3f}};
    l.decorSpacing = 1.5f;
    l.ceilingsReachUp = false;
    // The only look with a value other than zero here.
    l.floatBelow = 2.0f;
    l.waterBody = Color(0.16f, 0.3f, 0.58f, 0.34f);
    l.waterDeep = Color(0.04f, 0.08f, 0.24f, 0.6f);
    l.waterSurface = Color(0.8f, 0.86f, 1.0f, 0.85f);
    return l;
}

}  // namespace

std::optional<Scenery> sceneryFromName(std::string_view name) {
    // The match is exact and case-sensitive: "caves" gives index 1, while "Caves" gives no value,
    // which the caller has to handle.
    for (int i = 0; i < kSceneryCount; ++i)
        if (kSceneryNames[static_cast<std::size_t>(i)] == name) return static_cast<Scenery>(i);
    return std::nullopt;
}

void appendQuad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                Color bottom, Color top) {
    // The bottom corners take v1 and the top corners v0, so v0 belongs to the upper edge. The
    // colours differ only between bottom and top, which makes the blend vertical.
    const Vertex bl{x0, y0, 0, u0, v1, bottom.r, bottom.g, bottom.b, bottom.a};
    const Vertex br{x1, y0, 0, u1, v1, bottom.r, bottom.g, bottom.b, bottom.a};
    const Vertex tr{x1, y1, 0, u1, v0, top.r, top.g, top.b, top.a};
    const Vertex tl{x0, y1, 0, u0, v0, top.r, top.g, top.b, top.a};
    // Two triangles sharing the diagonal from bottom left to top right, counter-clockwise when x0
    // < x1 and y0 < y1 with y up. Six vertices are added after whatever the vector already holds.
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

// The value is not range-checked, so it must be one of the listed sceneries. The view points at a
// string literal and stays valid for the whole run.
std::string_view sceneryName(Scenery scenery) { return kSceneryNames[static_cast<std::size_t>(scenery)]; }

const SceneryLook& sceneryLook(Scenery scenery) {
    // Built once, on the first call, with initialisation that is thread-safe by the language
    // rules. The order must match the name table, and returned references stay valid until the
    // program shuts down.
    static const std::array<SceneryLook, kSceneryCount> looks{forestLook(), cavesLook(), canopyLook()};
    return looks[static_cast<std::size_t>(scenery)];
}

}  // namespace qm
