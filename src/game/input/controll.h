#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/control_state.h"
#include "engine/math/vec2.h"

namespace qm {
class OnScreenJoystick;
}

// The bridge between the on-screen joystick and jump button and the input model: holds
// the joystick's latest vector and latches the jump button's presses once per physics step.
// The game manager holds the one instance; readers reach it there.
class Controll final : public qm::Component {
    QM_COMPONENT(Controll)

public:
    qm::Ref<qm::OnScreenJoystick> JoystickScript;
    bool MoveJoystickToGestureStartLocation = false;

    // Jump held during this physics step.
    bool jumping = false;
    // Jump went down since the previous step; the grounded controller clears it when it
    // takes the press.
    bool justJumping = false;
    // The latest joystick vector; zero until the joystick first reports.
    qm::Vec2 caokong;

    // Sets up the joystick and listens to it. Runs at start and again when a game starts.
    void init();
    // The on-screen jump button's press and release.
    void Jump();
    void JumpUp();

    bool WasJustReleased() const { return m_WasJustReleased; }

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void physicsStep() override;
    void onDestroy() override;

private:
    // The jump button's presses and releases between two physics steps.
    qm::ControlState m_JumpButton;
    bool m_WasJustReleased = false;
};
