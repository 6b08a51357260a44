#include "game/control/place_character_event.h"

#include <string>

#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/control/character_controller_base.h"

namespace {

bool validatePlace(const nlohmann::json& e, std::string& error) {
    const auto& v = e["place"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) error = "\"place\" must be [x, y]";
    return error.empty();
}

bool applyPlace(qm::World& world, const nlohmann::json& e, std::string& error) {
    if (!validatePlace(e, error)) return false;
    CharacterControllerBase* controller = world.findObjectOfType<CharacterControllerBase>();
    if (!controller) {
        error = "there is no character to place";
        return false;
    }
    controller->SpawnAndResetAtPosition({e["place"][0].get<float>(), e["place"][1].get<float>(), 0.0f});
    return true;
}

}  // namespace

qm::ScriptEventHandler placeCharacterEvent() { return {"place", &applyPlace, &validatePlace}; }
