#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/render_backend.h"

namespace qm {

// The looks a stretch of a scene can be dressed in: the forest floor, caves with water and
// the night canopy. A scene names them with marker objects "Setting: forest" (see
// SceneryMap); the art is generated (procedural/scenery_art.cpp).
enum class Scenery { Forest = 0, Caves = 1, Canopy = 2 };
inline constexpr int kSceneryCount = 3;

// "forest", "caves" or "canopy"; nothing for any other word.
std::optional<Scenery> sceneryFromName(std::string_view name);
std::string_view sceneryName(Scenery scenery);

// One backdrop layer: a sprite that follows the camera by `factor` (1: fixed to the view).
struct BackdropLayerLook {
    const char* sprite;
    int order;             // in the "Background" layer: the sky is 0; drifting clouds sit at 3
    Vec2 factor;
    float height;          // world height of the sprite
    float y;               // its bottom edge at camera y 0 (before the factor's share)
    bool extendUp;         // repeat the top texel row up past the view
    bool extendDown;       // and the bottom row down past it
    Color tint = Color::white();
    float drift = 0.0f;    // sideways scroll in units a second (wind)
    bool additive = false;
    bool tile = true;      // repeats sideways; otherwise one picture at x (a moon)
    float x = 0.0f;
};

// A decoration of the skins' atlas: its cell, where it stands and how often it shows.
struct DecorLook {
    int cell;          // index in the atlas, row by row
    bool hangs;        // hangs from an underside (pivot at its top) instead of standing
    float weight;      // relative chance among the decorations of its kind
    float size;        // world size of the cell's square
};

// Everything that tells one setting from another: the sky, the backdrop layers far to
// near, the skins of solid boxes (fill, top edge, rims), the decorations and the water.
struct SceneryLook {
    Color skyTop;
    Color skyBottom;
    std::vector<BackdropLayerLook> layers;
    const char* fill;          // repeats both ways over every solid box
    float fillTile;            // world size of one fill tile
    Color fillTint;
    const char* top;           // strip along exposed top faces
    float topAbove;            // how far the strip rises over the face
    float topBelow;            // and reaches down into the box
    Color rimLight;            // thin lit line along exposed sides and undersides
    Color rimShade;            // soft inner shadow along them
    const char* decor;         // atlas of decorations (4 x 2 cells)
    std::vector<DecorLook> decorations;
    float decorSpacing;        // mean distance between decorations along an edge
    bool ceilingsReachUp;      // thick boxes with nothing above reach to the view's top
    float floatBelow;          // boxes thinner than this never reach down (branches)
    Color waterBody;
    Color waterDeep;
    Color waterSurface;
};

const SceneryLook& sceneryLook(Scenery scenery);

// Two triangles of an axis-aligned quad coloured from `bottom` to `top`, its texture
// coordinates u0, v0 at the top left and u1, v1 at the bottom right.
void appendQuad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                Color bottom, Color top);

}  // namespace qm
