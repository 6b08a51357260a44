#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class AnimationStateMachine;
}

// One menu screen: a UI subtree opened and closed as a unit, optionally animated by an
// animation state machine on its object with a boolean "Open" whose opening and closing
// states end with the events "Opend" and "Closed". Opening moves the keyboard and gamepad
// focus to `forcus`; with `checkanima` the controls in `buttons` stay disabled while the
// panel is not open at rest. Every opening replays the animation from its first state.
class PanelInstance final : public qm::Component {
    QM_COMPONENT(PanelInstance)

public:
    // The panel to return to from this one; set when this one is opened by the manager.
    qm::Ref<PanelInstance> PanelBefore;
    qm::Ref<qm::AnimationStateMachine> runtimeAnim;
    bool LockMouse = false;
    // The closing animation has finished, or the panel was closed without one.
    bool isClosed = false;
    bool hasAnimator = false;
    qm::Ref<qm::GameObject> forcus;
    qm::Ref<qm::GameObject> focus2;
    std::vector<qm::Ref<qm::GameObject>> buttons;
    bool checkanima = false;

    void OpenPanel(bool active);
    void Opend();
    void Closed();

    // The state machine on the panel that is active and enabled, or null.
    qm::AnimationStateMachine* activeAnimator() const;

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;
    bool onAnimationEvent(std::string_view name) override;

private:
    void setButtonsEnabled(bool enabled);
    void focusFirstControl();
};
