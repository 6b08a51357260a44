/*
 * Carries on-screen input to its readers by two routes: joystick reports go straight into caokong
 * as they arrive, while Jump and JumpUp feed m_JumpButton, which physicsStep latches into the
 * flags for that step.
 */
#include "game/input/controll.h"

#include "engine/data/field_visitor.h"
#include "engine/input/on_screen_joystick.h"
#include "game/input/input_execution_order.h"

int Controll::executionOrder() const { return InputExecutionOrder::kInputLatch; }

void Controll::visitFields(qm::FieldVisitor& v) {
    v.field("JoystickScript", JoystickScript, "The on-screen joystick");
    v.field("MoveJoystickToGestureStartLocation", MoveJoystickToGestureStartLocation,
            "Place the joystick where the finger first touches");
}

void Controll::start() { init(); }

void Controll::init() {
    qm::OnScreenJoystick* joystick = JoystickScript.get();
    if (!joystick) return;
    // Copied before the joystick's own init(), and refreshed only when this method runs again.
    joystick->moveToGestureStartLocation = MoveJoystickToGestureStartLocation;
    joystick->init();
    // The callback keeps a Ref and checks it on each report, so it does not rely on a raw pointer
    // to this component.
    qm::Ref<Controll> self(this);
    joystick->setOnMove([self](qm::Vec2 a_Vector) {
        if (Controll* c = self.get()) c->caokong = a_Vector;
    });
}

void Controll::onDestroy() {
    if (qm::OnScreenJoystick* joystick = JoystickScript.get()) joystick->setOnMove({});
}

void Controll::Jump() { m_JumpButton.set(true); }

void Controll::JumpUp() { m_JumpButton.set(false); }

void Controll::physicsStep() { m_JumpButton.latch(jumping, justJumping, m_WasJustReleased); }
