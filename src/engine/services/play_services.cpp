#include "engine/services/play_services.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/services/desktop_play_services.h"

namespace qm {

PlayServices& PlayServices::of(World& world) {
    if (auto* s = world.system<PlayServices>()) return *s;
    return world.addSystem(std::make_unique<DesktopPlayServices>(world, DesktopPlayServices::profileFileFor(world)));
}

}  // namespace qm
