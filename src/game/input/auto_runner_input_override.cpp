/*
 * At start, looks up a named direction input on the referenced PlayerInput and forces it; nothing
 * here lifts the override again.
 */
#include "game/input/auto_runner_input_override.h"

#include "engine/data/field_visitor.h"
#include "game/input/direction_input.h"
#include "game/input/player_input.h"

void AutoRunnerInputOverride::visitFields(qm::FieldVisitor& v) {
    v.field("m_PlayerInput", m_PlayerInput);
    v.field("m_InputOverrideName", m_InputOverrideName, "Name of the direction input to force");
    v.field("m_Direction", m_Direction, "Direction forced on it (normalised when sampled)");
}

void AutoRunnerInputOverride::start() {
    PlayerInput* input = m_PlayerInput.get();
    if (!input) return;
    // A null lookup result leaves the input alone. A direction of (3, 4) is later sampled as (0.6,
    // 0.8).
    if (DirectionInput* direction = input->GetDirectionInput(m_InputOverrideName))
        direction->SetOverride(true, m_Direction);
}
