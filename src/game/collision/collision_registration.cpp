/*
 * Connects the collision components to the runtime: their types go into the registry, the collider
 * trace into the trace sources, and the "driver" event into the script events with its apply and
 * validate functions. Both functions read the same two-number array.
 */
#include "game/collision/collision_registration.h"

#include <string>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/data/json_numbers.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/collision/collider_trace.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/collision/debug_velocity_driver.h"

namespace {

// Success is judged by the error text being empty, so the caller must pass in an empty string.
bool validateDriver(const nlohmann::json& e, std::string& error) {
    float v[2];
    if (!qm::jsonToFloats(e["driver"], v, 2, 2)) error = "\"driver\" must be [vx, vy]";
    return error.empty();
}

bool applyDriver(qm::World& world, const nlohmann::json& e, std::string& error) {
    // Checking before the loop means a malformed event changes no driver at all.
    if (!validateDriver(e, error)) return false;
    float v[2] = {0.0f, 0.0f};
    qm::jsonToFloats(e["driver"], v, 2, 2);
    const qm::Vec2 velocity(v[0], v[1]);
    for (DebugVelocityDriver* driver : world.findObjectsOfType<DebugVelocityDriver>()) driver->velocity = velocity;
    return true;
}

}  // namespace

void registerCollision(qm::RuntimeHooks& hooks) {
    hooks.registry.add<ControlledCapsuleCollider>();
    hooks.registry.add<CapsuleMovingColliderSolver>();
    hooks.registry.add<CapsuleVolumeIntegrity>();
    hooks.registry.add<DebugVelocityDriver>();
    hooks.traceSources.push_back(&writeColliderTrace);
    hooks.scriptEvents.push_back({"driver", &applyDriver, &validateDriver});
}
