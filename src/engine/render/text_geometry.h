#pragma once

#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/render_backend.h"
#include "engine/render/text_anchor.h"

namespace qm {

class FontAtlas;

// Turns text into glyph quads. `unitsPerPixel` scales atlas pixels to the target space;
// `yUp` says whether the target's y axis points up (world) or down (screen pixels).
class TextGeometry {
public:
    static void build(FontAtlas& font, std::string_view text, TextAnchor anchor, float unitsPerPixel, Vec3 origin,
                      Quat rotation, bool yUp, Color color, bool shadow, std::vector<Vertex>& out);
};

}  // namespace qm
