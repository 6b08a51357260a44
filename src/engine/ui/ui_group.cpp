/*
 * Exposes the group's three settings, which UiRect::place folds into frames; UiSelectable also
 * checks `interactable` on its ancestors.
 */
#include "engine/ui/ui_group.h"

#include "engine/data/field_visitor.h"

namespace qm {

void UiGroup::visitFields(FieldVisitor& v) {
    v.field("alpha", alpha, "0..1, multiplies every graphic below");
    v.field("interactable", interactable);
    v.field("blocksRaycasts", blocksRaycasts);
}

}  // namespace qm
