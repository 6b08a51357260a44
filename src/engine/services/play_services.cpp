/*
 * Gives a world its one PlayServices, creating DesktopPlayServices on the first request if nothing
 * was installed before.
 */
#include "engine/services/play_services.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/services/desktop_play_services.h"

namespace qm {

PlayServices& PlayServices::of(World& world) {
    if (auto* s = world.system<PlayServices>()) return *s;
    return install(world, std::make_unique<DesktopPlayServices>(world, DesktopPlayServices::profileFileFor(world)));
}

PlayServices& PlayServices::install(World& world, std::unique_ptr<PlayServices> services) {
    // A late install changes nothing: its `services` are discarded and the caller gets the
    // existing ones.
    if (auto* s = world.system<PlayServices>()) return *s;
    // Found by the interface's type, whichever implementation it is.
    return world.addSystem<PlayServices>(std::move(services));
}

}  // namespace qm
