/*
 * Keeps a character's named inputs and advances them while the game is in play. At start the list
 * is filled from the input facility's axes if the data gave none, and the receiver is then handed
 * this component. From there update() samples each element once a frame, and physicsStep() steps
 * the same elements of m_Inputs. Callers ask for a button or direction by name and get a pointer
 * into that list, or null with an error line.
 */
#include "game/input/player_input.h"

#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/log/log.h"
#include "game/input/controll.h"
#include "game/input/game_manager_view.h"
#include "game/input/input_execution_order.h"
#include "game/input/player_input_receiver.h"

namespace {

const char* inputTypeName(InputElement::InputType a_Type) {
    const char* name = qmEnumInfo(static_cast<InputElement::InputType*>(nullptr)).nameOf(static_cast<int>(a_Type));
    // A value without a name becomes an empty text, because joining a null char pointer to a
    // std::string is undefined behaviour.
    return name ? name : "";
}

InputElement axisElement(const std::string& a_AxisName) {
    InputElement e;
    // A match anywhere in the name is enough. The element's own axes are fixed, so "MoveRL" and
    // "MoveUD" both give the same "Move" direction.
    if (a_AxisName.find("Move") != std::string::npos) {
        e.m_Name = "Move";
        e.m_InputType = InputElement::InputType::Direction;
        e.m_HorizontalAxisName = "MoveRL";
        e.m_VerticalAxisName = "MoveUD";
        e.m_DirectionThreshold = 0.6f;
    } else {
        // The axis name doubles as lookup key and button name, so GetButton expects it verbatim.
        e.m_Name = a_AxisName;
        e.m_InputType = InputElement::InputType::Button;
        e.m_DeviceInputType = ButtonInput::DeviceInputType::Button;
        e.m_ButtonName = a_AxisName;
    }
    return e;
}

}  // namespace

int PlayerInput::executionOrder() const { return InputExecutionOrder::kInputLatch; }

void PlayerInput::visitFields(qm::FieldVisitor& v) {
    v.field("m_CharacterController", m_CharacterController, "The controller this input feeds");
    v.field("m_Inputs", m_Inputs, "Named inputs, in lookup order; the first is the movement direction");
}

void PlayerInput::Reset() { m_CharacterController = getComponent<PlayerInputReceiver>(); }

void PlayerInput::start() {
    // Inputs set in the data win over the built ones. The list is complete before SetPlayerInput,
    // so a receiver that looks up inputs there finds them.
    if (qm::InputMap* facility = GameManagerView::GetInputFacility(); m_Inputs.empty() && facility)
        BuildFromAxes(*facility);
    if (PlayerInputReceiver* controller = m_CharacterController.get()) controller->SetPlayerInput(this);
}

// Axis 0 is left out; a facility with fewer axes gives fewer inputs.
void PlayerInput::BuildFromAxes(const qm::InputMap& a_Input) {
    const std::vector<std::string> names = a_Input.axisNames();
    // Five axes give elements for axes 1, 2 and 3; two axes give only axis 1. Axis 1 ends up at
    // the front of an empty list, the place setMoveDefault() takes for the movement direction.
    for (std::size_t i = 1; i <= 3 && i < names.size(); ++i) m_Inputs.push_back(axisElement(names[i]));
}

bool PlayerInput::IsPlayRunning() { return GameManagerView::IsInGame(); }

void PlayerInput::update() {
    // Outside play the elements keep their last state.
    if (!IsPlayRunning()) return;
    const Controll* controls = GameManagerView::GetControll();
    const qm::Vec2 joystick = controls ? controls->caokong : qm::Vec2::zero();
    for (InputElement& e : m_Inputs) e.FrameUpdate(GameManagerView::GetInputFacility(), joystick);
}

void PlayerInput::physicsStep() {
    if (!IsPlayRunning()) return;
    // A rendered frame can hold no physics step or several, so this work can't be folded into
    // update().
    for (InputElement& e : m_Inputs) e.StepUpdate();
}

// The match is exact and the first of two equal names wins. The pointer aims into the vector, so
// adding inputs can invalidate it.
InputElement* PlayerInput::FindElement(const std::string& a_Name) {
    for (InputElement& e : m_Inputs)
        if (e.m_Name == a_Name) return &e;
    return nullptr;
}

bool PlayerInput::DoesInputExist(const std::string& a_Name) const {
    for (const InputElement& e : m_Inputs)
        if (e.m_Name == a_Name) return true;
    return false;
}

ButtonInput* PlayerInput::GetButton(const std::string& a_Name) {
    InputElement* e = FindElement(a_Name);
    if (!e) {
        qm::Log::error("Requesting a button input that is not defined: " + a_Name);
        return nullptr;
    }
    if (e->m_InputType != InputElement::InputType::Button) {
        qm::Log::error("Requested input " + a_Name + " is not of Button type but of " + inputTypeName(e->m_InputType) +
                       " type.");
        return nullptr;
    }
    return &e->GetButtonInput();
}

DirectionInput* PlayerInput::GetDirectionInput(const std::string& a_Name) {
    InputElement* e = FindElement(a_Name);
    if (!e) {
        qm::Log::error("Requesting a Direction input that is not defined: " + a_Name);
        return nullptr;
    }
    if (e->m_InputType != InputElement::InputType::Direction) {
        qm::Log::error("Requested input " + a_Name + " is not of Direction type but of " + inputTypeName(e->m_InputType) +
                       " type.");
        return nullptr;
    }
    return &e->GetDirectionInput();
}

void PlayerInput::SetCharacterControllerBase(PlayerInputReceiver* a_CharacterController) {
    // Null just empties the reference; the previous receiver is not called.
    m_CharacterController = a_CharacterController;
    if (a_CharacterController) a_CharacterController->SetPlayerInput(this);
}

PlayerInputReceiver* PlayerInput::GetCharacterControllerBase() const { return m_CharacterController.get(); }

void PlayerInput::setMoveDefault() {
    if (m_Inputs.empty()) return;
    // With play stopped, update() no longer refreshes the direction, so the last held one would
    // otherwise stay.
    m_Inputs.front().GetDirectionInput().m_Direction = DirectionInput::Direction::Neutral;
    if (PlayerInputReceiver* controller = m_CharacterController.get()) controller->clearInputMovement();
}

void PlayerInput::showDirect() {
    if (m_Inputs.empty()) return;
    const DirectionInput::Direction d = m_Inputs.front().GetDirectionInput().m_Direction;
    const char* name = qmEnumInfo(static_cast<DirectionInput::Direction*>(nullptr)).nameOf(static_cast<int>(d));
    qm::Log::info(name ? name : "");
}
