#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/material_property_block.h"
#include "engine/render/render_backend.h"

namespace qm {

// One renderer's contribution to a frame, with what orders it: sorting layer, order in
// layer, then distance from the camera (farther first), then creation.
struct DrawItem {
    int layer = 0;
    int order = 0;
    float depth = 0.0f;
    std::uint64_t sequence = 0;
    DrawCall call;
    MaterialPropertyBlock values;  // the call's uniforms; bound when submitted
};

class DrawList {
public:
    DrawItem& add(int layer, int order, float depth, std::uint64_t sequence);
    void sort();
    void clear() { items_.clear(); }
    std::vector<DrawItem>& items() { return items_; }
    const std::vector<DrawItem>& items() const { return items_; }

private:
    std::vector<DrawItem> items_;
};

}  // namespace qm
