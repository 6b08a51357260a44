/*
 * Holds what concrete graphics share: the field list they can add to their own visitFields, and a
 * draw colour in which the frame's alpha scales only opacity.
 */
#include "engine/ui/ui_graphic.h"

#include "engine/data/field_visitor.h"

namespace qm {

void UiGraphic::visitGraphicFields(FieldVisitor& v) {
    v.field("color", color);
    v.field("raycastTarget", raycastTarget, "catches the pointer for the controls above it");
}

Color UiGraphic::drawColor(const UiFrame& frame) const {
    Color c = color * tint_;
    c.a *= frame.alpha;
    return c;
}

}  // namespace qm
