/*
 * Copies the state of one character controller into a JSON trace line, reading it through the
 * controller's public getters.
 */
#include "game/control/controller_trace.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/control/grounded_character_controller.h"
#include "game/input/direction_input.h"
#include "game/input/game_manager_view.h"

namespace {

const char* directionName(const DirectionInput* a_Input) {
    if (!a_Input) return "";
    // The null pointer only carries the enum type that selects the qmEnumInfo overload.
    const qm::EnumInfo& info = qmEnumInfo(static_cast<DirectionInput::Direction*>(nullptr));
    const char* name = info.nameOf(static_cast<int>(a_Input->m_Direction));
    // A value without a name is written as an empty string, since a null pointer must not reach
    // the JSON string.
    return name ? name : "";
}

}  // namespace

void writeControllerTrace(qm::World& world, nlohmann::json& line) {
    CharacterControllerBase* controller = world.findObjectOfType<CharacterControllerBase>();
    if (!controller) return;
    line["module"] = controller->GetRunningModuleName();
    line["sprite"] = controller->GetCurrentSpriteState();
    const qm::Vec2 move = controller->GetInputMovement();
    line["move"] = qm::traceVec(move.x, move.y);
    line["direction"] = directionName(controller->GetMovementInput());
    const auto* grounded = dynamic_cast<GroundedCharacterController*>(controller);
    // Other kinds of controller write false here, so the key is present for them too.
    line["jumpCached"] = grounded && grounded->GetJumpIsCached();
    line["locked"] = controller->IsMovementLocked();
    line["inGame"] = GameManagerView::IsInGame();
}
