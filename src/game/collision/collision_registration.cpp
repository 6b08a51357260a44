#include "game/collision/collision_registration.h"

#include <string>

#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/collision/collider_trace.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/collision/debug_velocity_driver.h"

namespace {

bool validateDriver(const nlohmann::json& e, std::string& error) {
    const auto& v = e["driver"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        error = "\"driver\" must be [vx, vy]";
    return error.empty();
}

bool applyDriver(qm::World& world, const nlohmann::json& e, std::string& error) {
    if (!validateDriver(e, error)) return false;
    const qm::Vec2 velocity(e["driver"][0].get<float>(), e["driver"][1].get<float>());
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
