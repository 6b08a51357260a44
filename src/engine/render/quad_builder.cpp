/*
 * Turns quads into plain triangle vertices for a draw call: add places a local rectangle in the
 * world and hands its corners to addCorners, which attaches texture coordinates, colour and aux
 * values.
 */
#include "engine/render/quad_builder.h"

namespace qm {

void QuadBuilder::add(std::vector<Vertex>& out, Vec3 position, Quat rotation, Vec3 scale, float x0, float y0, float x1,
                      float y1, Rect uv, Color color, const float aux[4], bool auxLocal) {
    const float lx[4] = {x0, x1, x1, x0};
    const float ly[4] = {y0, y0, y1, y1};
    Vec3 corners[4];
    float a[4][4] = {};
    for (int i = 0; i < 4; ++i) {
        // Scale comes before rotation, so it acts along the quad's own axes and a turned quad is
        // not skewed.
        corners[i] = position + rotation * Vec3{lx[i] * scale.x, ly[i] * scale.y, 0.0f};
        if (aux)
            for (int k = 0; k < 4; ++k) a[i][k] = aux[k];
        if (auxLocal) {
            // The corner is passed unscaled, so a shader sees the same local shape at any scale.
            a[i][0] = lx[i];
            a[i][1] = ly[i];
        }
    }
    addCorners(out, corners, uv, color, a);
}

void QuadBuilder::addCorners(std::vector<Vertex>& out, const Vec3 corners[4], Rect uv, Color color,
                             const float aux[4][4]) {
    // bottom-left, bottom-right, top-right, top-left; texture v grows downwards
    const float us[4] = {uv.x, uv.x + uv.width, uv.x + uv.width, uv.x};
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height, uv.y, uv.y};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Vertex{corners[i].x, corners[i].y, corners[i].z, us[i], vs[i], color.r, color.g, color.b, color.a};
        if (aux) {
            v[i].p0 = aux[i][0];
            v[i].p1 = aux[i][1];
            v[i].p2 = aux[i][2];
            v[i].p3 = aux[i][3];
        }
    }
    // There is no index list, so the corners on the shared diagonal, 0 and 2, are written twice;
    // both triangles wind the same way.
    out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

}  // namespace qm
