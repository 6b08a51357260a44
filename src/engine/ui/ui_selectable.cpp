/*
 * Works out one visible state per control from the pressed, selected and highlighted flags and
 * from whether it can be used, and shows it on each update. state ranks the conditions,
 * isInteractable searches the ancestors for a group that forbids use, and applyState sets the tint
 * that UiGraphic::drawColor multiplies in. The flag setters only store, so their effect appears
 * when applyState next runs.
 */
#include "engine/ui/ui_selectable.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"

namespace qm {

void UiSelectable::visitSelectableFields(FieldVisitor& v) {
    v.field("interactable", interactable);
    v.field("targetGraphic", targetGraphic, "object whose graphic shows the state; empty: this one");
    v.field("selectionMark", selectionMark, "object shown while the control has the focus");
    v.field("normalColor", normalColor);
    v.field("highlightedColor", highlightedColor, "pointer over it");
    v.field("pressedColor", pressedColor);
    v.field("selectedColor", selectedColor, "has the keyboard and gamepad focus");
    v.field("disabledColor", disabledColor);
    v.field("navigation", navigation);
    v.field("selectOnUp", selectOnUp);
    v.field("selectOnDown", selectOnDown);
    v.field("selectOnLeft", selectOnLeft);
    v.field("selectOnRight", selectOnRight);
}

bool UiSelectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // The walk starts at the control's own transform, so a group on the same object locks it too.
    // Groups that are not enabled are passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const UiGroup* g = t->gameObject().getComponent<UiGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

// The order of the tests is the ranking: a focused control shows Pressed while held down, and
// Selected rather than Highlighted when the pointer is over it.
UiSelectable::State UiSelectable::state() const {
    if (!isInteractable()) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (selected_) return State::Selected;
    if (highlighted_) return State::Highlighted;
    return State::Normal;
}

void UiSelectable::update() { applyState(state()); }

void UiSelectable::onDisable() {
    pressed_ = false;
    highlighted_ = false;
    // The look is chosen from the control's own flag and not from state(), which also depends on
    // being active and enabled. Neither state shows the selection mark, so it is hidden here.
    applyState(interactable ? State::Normal : State::Disabled);
}

void UiSelectable::applyState(State s) {
    Color c = normalColor;
    switch (s) {
        case State::Normal: c = normalColor; break;
        case State::Highlighted: c = highlightedColor; break;
        case State::Pressed: c = pressedColor; break;
        case State::Selected: c = selectedColor; break;
        case State::Disabled: c = disabledColor; break;
    }
    GameObject* target = targetGraphic ? targetGraphic.get() : &gameObject();
    if (UiGraphic* g = target->getComponent<UiGraphic>()) g->setTint(c);
    if (GameObject* mark = selectionMark.get()) {
        // Pressing a focused control keeps its mark up, although the state is then no longer
        // Selected.
        const bool show = s == State::Selected || (selected_ && s == State::Pressed);
        if (mark->activeSelf() != show) mark->setActive(show);
    }
}

}  // namespace qm
