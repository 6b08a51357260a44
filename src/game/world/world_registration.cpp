/*
 * Makes the world components known to the runtime by adding each type to the registry in the
 * hooks. A new component needs both its header above and its own add call in registerWorld().
 */
#include "game/world/world_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/world/animated_mover.h"
#include "game/world/balancer.h"
#include "game/world/death_collision.h"
#include "game/world/death_line.h"
#include "game/world/death_trigger.h"
#include "game/world/fixed_update_render_interpolator.h"
#include "game/world/ladder.h"
#include "game/world/mover.h"
#include "game/world/net.h"
#include "game/world/on_squish_respawner.h"
#include "game/world/one_way_platform.h"
#include "game/world/plane_launch_trigger.h"
#include "game/world/plane_teleport_trigger.h"
#include "game/world/rotator.h"
#include "game/world/runner_demo_balancer.h"
#include "game/world/runner_demo_mover.h"
#include "game/world/runner_demo_path_mover.h"
#include "game/world/runner_demo_rotator.h"
#include "game/world/teleporter.h"
#include "game/world/world_turn_point.h"
#include "game/world/world_turn_trigger.h"
#include "game/world/world_turner.h"

void registerWorld(qm::RuntimeHooks& hooks) {
    hooks.registry.add<Ladder>();
    hooks.registry.add<Net>();
    hooks.registry.add<OneWayPlatform>();
    hooks.registry.add<DeathCollision>();
    hooks.registry.add<DeathTrigger>();
    hooks.registry.add<DeathLine>();
    hooks.registry.add<OnSquishRespawner>();
    hooks.registry.add<Mover>();
    // A derived component gets its own entry beside its base, because it is a separate component
    // type with its own fields and level-start reset.
    hooks.registry.add<RunnerDemoMover>();
    hooks.registry.add<Rotator>();
    hooks.registry.add<RunnerDemoRotator>();
    hooks.registry.add<Balancer>();
    hooks.registry.add<RunnerDemoBalancer>();
    hooks.registry.add<AnimatedMover>();
    // Its Node entries are plain structs visited as part of the m_Nodes field, not components, so
    // Node has no entry.
    hooks.registry.add<RunnerDemoPathMover>();
    hooks.registry.add<FixedUpdateRenderInterpolator>();
    hooks.registry.add<PlaneLaunchTrigger>();
    hooks.registry.add<PlaneTeleportTrigger>();
    hooks.registry.add<Teleporter>();
    // These three work as a chain: the trigger reports a body to its point, and the point asks the
    // turner to rotate the world.
    hooks.registry.add<WorldTurner>();
    hooks.registry.add<WorldTurnPoint>();
    hooks.registry.add<WorldTurnTrigger>();
}
