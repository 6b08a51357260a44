#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/input/input_element.h"

namespace qm {
class InputMap;
}

class ButtonInput;
class DirectionInput;
class PlayerInputReceiver;

// The character's registry of named inputs. While play runs it samples every input once
// per rendered frame and latches the buttons once per physics step.
class PlayerInput final : public qm::Component {
    QM_COMPONENT(PlayerInput)

public:
    // The character controller this input feeds.
    qm::Ref<PlayerInputReceiver> m_CharacterController;
    // In lookup order; the first must be the movement direction.
    std::vector<InputElement> m_Inputs;

    bool DoesInputExist(const std::string& a_Name) const;
    // The named button, or none (with an error line) when the name is missing or no button.
    ButtonInput* GetButton(const std::string& a_Name);
    DirectionInput* GetDirectionInput(const std::string& a_Name);

    void SetCharacterControllerBase(PlayerInputReceiver* a_CharacterController);
    PlayerInputReceiver* GetCharacterControllerBase() const;

    // The first input's direction back to neutral and the controller's movement cleared.
    void setMoveDefault();
    // Logs the first input's direction.
    void showDirect();

    // Editor defaults: the controller on the same object.
    void Reset();

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void physicsStep() override;

private:
    InputElement* FindElement(const std::string& a_Name);
    // Three inputs from the facility's axes at positions 1 to 3.
    void BuildFromAxes(const qm::InputMap& a_Input);
    static bool IsPlayRunning();
};
