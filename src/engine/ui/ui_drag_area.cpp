/*
 * Stores each drag movement it receives while active and runs the onDrag calls with its horizontal
 * part.
 */
#include "engine/ui/ui_drag_area.h"

#include "engine/data/field_visitor.h"

namespace qm {

void UiDragArea::visitFields(FieldVisitor& v) { v.field("onDrag", onDrag, "calls made with the horizontal movement"); }

void UiDragArea::drag(Vec2 delta) {
    if (!isActiveAndEnabled()) return;
    lastDelta_ = delta;
    UiCallList::invoke(onDrag, gameObject(), delta.x);
}

}  // namespace qm
