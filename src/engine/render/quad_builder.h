#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec3.h"
#include "engine/render/render_backend.h"

namespace qm {

// Appends posed quads as two triangles.
class QuadBuilder {
public:
    // A quad from local (x0, y0)-(x1, y1) placed by position, rotation and scale; `uv` is
    // u0, v0 (top left) and width, height; `aux` goes to every vertex, with its xy replaced
    // by the local corner when `auxLocal` is set.
    static void add(std::vector<Vertex>& out, Vec3 position, Quat rotation, Vec3 scale, float x0, float y0, float x1,
                    float y1, Rect uv, Color color, const float aux[4] = nullptr, bool auxLocal = false);
    // A quad from four world corners in order bottom-left, bottom-right, top-right, top-left.
    static void addCorners(std::vector<Vertex>& out, const Vec3 corners[4], Rect uv, Color color,
                           const float aux[4][4] = nullptr);
};

}  // namespace qm
