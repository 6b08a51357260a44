/*
 * Registers the input components and a script event that works the on-screen jump button. The
 * event is a pair of functions: one checks the JSON value, the other repeats that check and then
 * presses or releases the button on each Controll found in the world.
 */
#include "game/input/game_input_registration.h"

#include <string>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/input/auto_runner_input_override.h"
#include "game/input/auto_runner_jump_override.h"
#include "game/input/controll.h"
#include "game/input/joy_controll.h"
#include "game/input/player_input.h"

namespace {

bool validateScreenJump(const nlohmann::json& e, std::string& error) {
    // Success is judged by the error text being empty, so callers must pass in an empty string;
    // leftover text would make a valid event fail.
    if (!e["screenJump"].is_boolean()) error = "\"screenJump\" must be true (press) or false (release)";
    return error.empty();
}

bool applyScreenJump(qm::World& world, const nlohmann::json& e, std::string& error) {
    if (!validateScreenJump(e, error)) return false;
    const bool down = e["screenJump"].get<bool>();
    // A world with no Controll still counts as success.
    for (Controll* controls : world.findObjectsOfType<Controll>()) {
        if (down) controls->Jump();
        else controls->JumpUp();
    }
    return true;
}

}  // namespace

void registerGameInput(qm::RuntimeHooks& hooks) {
    hooks.registry.add<PlayerInput>();
    hooks.registry.add<AutoRunnerInputOverride>();
    hooks.registry.add<AutoRunnerJumpOverride>();
    hooks.registry.add<Controll>();
    hooks.registry.add<JoyControll>();
    hooks.scriptEvents.push_back({"screenJump", &applyScreenJump, &validateScreenJump});
}
