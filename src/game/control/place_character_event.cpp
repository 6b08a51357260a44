/*
 * Checks the coordinates of a scripted event and respawns the first character controller found in
 * the world at them. Applying the event validates it again, so it does not depend on an earlier
 * validation call.
 */
#include "game/control/place_character_event.h"

#include <cmath>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/data/data_limits.h"
#include "engine/data/json_numbers.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/control/character_controller_base.h"

namespace {

// The place of the event; false for anything but [x, y] within the world's range (beyond
// it the capsule's float geometry overflows).
bool readPlace(const nlohmann::json& e, float (&v)[2]) {
    if (!qm::jsonToFloats(e["place"], v, 2, 2)) return false;
    return std::fabs(v[0]) <= qm::DataLimits::kMaxCoordinate && std::fabs(v[1]) <= qm::DataLimits::kMaxCoordinate;
}

// The verdict is read from error, so error has to arrive empty: text left in it by an earlier
// check would fail a good place.
bool validatePlace(const nlohmann::json& e, std::string& error) {
    float v[2];
    if (!readPlace(e, v)) error = "\"place\" must be [x, y], each within +-1000000";
    return error.empty();
}

bool applyPlace(qm::World& world, const nlohmann::json& e, std::string& error) {
    if (!validatePlace(e, error)) return false;
    CharacterControllerBase* controller = world.findObjectOfType<CharacterControllerBase>();
    if (!controller) {
        error = "there is no character to place";
        return false;
    }
    float v[2];
    // The result can be ignored, since validatePlace has just accepted the same value.
    readPlace(e, v);
    controller->SpawnAndResetAtPosition({v[0], v[1], 0.0f});
    return true;
}

}  // namespace

qm::ScriptEventHandler placeCharacterEvent() { return {"place", &applyPlace, &validatePlace}; }
