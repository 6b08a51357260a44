#pragma once

#include <memory>
#include <string>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/render/texture.h"

namespace qm {

// A region of a texture drawn as a quad. `rect` is in pixels with y down from the top of
// the texture; `pivot` is the point of the region at the object's origin, (0, 0) bottom
// left to (1, 1) top right.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates of the region: u0, v0 (top left), u1, v1 (bottom right).
    Rect uv() const;
};

}  // namespace qm
