/*
 * Routes a button's events to its call lists: pointer clicks and submits share click(), while
 * press and release each run their own list.
 */
#include "engine/ui/ui_button.h"

#include "engine/data/field_visitor.h"

namespace qm {

void UiButton::visitFields(FieldVisitor& v) {
    v.field("onClick", onClick, "calls made when clicked or submitted");
    v.field("onPress", onPress, "calls made when the pointer goes down on it");
    v.field("onRelease", onRelease, "calls made when that pointer comes up");
    visitSelectableFields(v);
}

void UiButton::click() {
    // Tested at the moment of the click, so disabling the button stops both routes.
    if (isInteractable()) UiCallList::invoke(onClick, gameObject());
}

void UiButton::onSubmit() { click(); }

void UiButton::onPointerDown(Vec2, const UiFrame&) { UiCallList::invoke(onPress, gameObject()); }

void UiButton::onPointerUp() { UiCallList::invoke(onRelease, gameObject()); }

void UiButton::onPointerClick() { click(); }

}  // namespace qm
