/*
 * Finds the world's Application, adding one on the first request.
 */
#include "engine/platform/application.h"

#include "engine/core/world.h"

namespace qm {

Application& Application::of(World& world) {
    if (auto* a = world.system<Application>()) return *a;
    return world.addSystem(std::make_unique<Application>());
}

}  // namespace qm
