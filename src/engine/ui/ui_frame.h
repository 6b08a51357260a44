#pragma once

#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace qm {

// Where a UI element sits once laid out. `rect` is in its parent's units (canvas units,
// y up, before any scale); `scale` and `offset` map that space to the canvas
// (canvas = p × scale + offset), so scaled parents scale everything below them. The flags
// and alpha are the product of every group above.
struct UiFrame {
    Rect rect;
    Vec2 pivot;  // the element's pivot point, in the same units as rect
    Vec2 scale{1.0f, 1.0f};
    Vec2 offset{0.0f, 0.0f};
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // A mask above cuts drawing and the pointer to `clip` (canvas units).
    bool clipped = false;
    Rect clip;

    Vec2 toCanvas(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    // The part of `canvasPoint`'s canvas that the element may use.
    bool visibleAt(Vec2 canvasPoint) const { return !clipped || clip.contains(canvasPoint); }
    Rect canvasRect() const {
        Vec2 a = toCanvas(rect.min());
        Vec2 b = toCanvas(rect.max());
        return Rect::fromMinMax(Vec2::min(a, b), Vec2::max(a, b));
    }
};

}  // namespace qm
