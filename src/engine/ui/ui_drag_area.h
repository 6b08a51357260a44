#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec2.h"
#include "engine/ui/ui_call.h"

namespace qm {

// Receives pointer drags that start on it or on anything below it (a swipe across a row of
// cards): while the pointer is held and moves, `onDrag` runs with the horizontal movement
// since the last call, in canvas units (negative: to the left). Needs a graphic with
// raycastTarget on it or below it to catch the pointer.
class UiDragArea final : public Component {
    QM_COMPONENT(UiDragArea)

public:
    std::vector<UiCall> onDrag;

    void drag(Vec2 delta);
    Vec2 lastDelta() const { return lastDelta_; }

    void visitFields(FieldVisitor& v) override;

private:
    Vec2 lastDelta_;
};

}  // namespace qm
