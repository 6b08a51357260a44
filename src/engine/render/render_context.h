#pragma once

#include <cstdint>

#include "engine/math/vec3.h"
#include "engine/render/draw_list.h"

namespace qm {

class Camera;
class QualitySettings;
class Renderer;
class World;

// What a renderer component needs while it adds its draws for one camera.
struct RenderContext {
    World& world;
    Renderer& renderer;
    const Camera& camera;
    DrawList& list;
    const QualitySettings& quality;
    Vec3 cameraPosition;
    Vec3 cameraForward;
    Vec3 cameraRight;
    Vec3 cameraUp;
    float time = 0.0f;

    // Distance of a point along the view axis; draws sort farther first.
    float depthOf(Vec3 p) const { return Vec3::dot(p - cameraPosition, cameraForward); }
};

}  // namespace qm
