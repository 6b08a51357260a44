#include "game/world/world_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/world/death_collision.h"
#include "game/world/death_line.h"
#include "game/world/death_trigger.h"
#include "game/world/ladder.h"
#include "game/world/net.h"
#include "game/world/on_squish_respawner.h"
#include "game/world/one_way_platform.h"

void registerWorld(qm::RuntimeHooks& hooks) {
    hooks.registry.add<Ladder>();
    hooks.registry.add<Net>();
    hooks.registry.add<OneWayPlatform>();
    hooks.registry.add<DeathCollision>();
    hooks.registry.add<DeathTrigger>();
    hooks.registry.add<DeathLine>();
    hooks.registry.add<OnSquishRespawner>();
}
