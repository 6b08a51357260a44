#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/ui/ui_frame.h"

namespace qm {

// The box of a UI element inside its parent's box. The anchors are fractions of the
// parent's box (equal anchors: a fixed-size box; apart: the box stretches with the parent,
// `sizeDelta` then adds to the stretched size). The element's position is its transform's
// local x and y: the offset of its pivot from the anchors' reference point. Its local scale
// scales it and everything below it about the pivot. An object without a UiRect under a
// canvas fills its parent's box.
class UiRect final : public Component {
    QM_COMPONENT(UiRect)

public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // The frame of `child` inside its parent's frame (child may have no UiRect).
    static UiFrame place(const GameObject& child, const UiFrame& parent);

    void visitFields(FieldVisitor& v) override;
};

}  // namespace qm
