/*
 * Opens and closes one screen by switching its object, its focus and the state machine's "Open"
 * boolean. OpenPanel only sets the direction; the animation's closing event reaches
 * onAnimationEvent, which runs Opend or Closed. PanelsManager polls the isClosed flag that Closed
 * sets before it deactivates the object.
 */
#include "game/ui/panel_instance.h"

#include "engine/animation/animation_state_machine.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_selectable.h"

void PanelInstance::visitFields(qm::FieldVisitor& v) {
    v.field("PanelBefore", PanelBefore);
    v.field("LockMouse", LockMouse);
    v.field("isClosed", isClosed);
    v.field("forcus", forcus, "control focused when the panel opens");
    v.field("focus2", focus2);
    v.field("buttons", buttons, "controls disabled while the panel animates (with checkanima)");
    v.field("checkanima", checkanima);
}

qm::AnimationStateMachine* PanelInstance::activeAnimator() const {
    qm::AnimationStateMachine* a = getComponent<qm::AnimationStateMachine>();
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

void PanelInstance::start() {
    runtimeAnim = getComponent<qm::AnimationStateMachine>();
    hasAnimator = runtimeAnim.get() != nullptr;
    if (checkanima) setButtonsEnabled(false);
}

void PanelInstance::onEnable() {
    // The panel's animation starts over on every opening, as a new one would.
    if (hasAnimator)
        if (qm::AnimationStateMachine* a = runtimeAnim.get()) a->resetToDefault();
}

void PanelInstance::focusFirstControl() {
    qm::UiEventSystem* events = qm::UiEventSystem::current(world());
    if (!events) return;
    // Clearing first leaves nothing selected when forcus is null.
    events->setSelectedGameObject(nullptr);
    if (qm::GameObject* f = forcus.get()) events->setSelectedGameObject(f);
}

void PanelInstance::OpenPanel(bool active) {
    // A closing call sets the flag at once, before any animation has run; PanelsManager's
    // deactivation routine clears it again and then waits for Closed.
    isClosed = !active;
    if (active) {
        // Activation comes first because activeAnimator returns null while the object is inactive,
        // and "Open" would then not be set.
        gameObject().setActive(true);
        focusFirstControl();
    }
    if (qm::AnimationStateMachine* a = activeAnimator()) a->setBool("Open", active);
}

void PanelInstance::Closed() {
    isClosed = true;
    if (checkanima) setButtonsEnabled(false);
}

// With checkanima, OpenPanel moved the focus while the buttons were still disabled, so it is moved
// again once they are enabled.
void PanelInstance::Opend() {
    if (!checkanima) return;
    setButtonsEnabled(true);
    focusFirstControl();
}

bool PanelInstance::onAnimationEvent(std::string_view name) {
    if (name == "Opend") Opend();
    else if (name == "Closed") Closed();
    else return false;
    return true;
}

void PanelInstance::setButtonsEnabled(bool enabled) {
    for (const auto& b : buttons)
        if (qm::GameObject* go = b.get())
            for (qm::UiSelectable* s : go->getComponents<qm::UiSelectable>()) s->setEnabled(enabled);
}
