/*
 * Adds the presentation components to the runtime's registry. registerPresentation() is the entry
 * point: it adds the camera, animator and debug types itself, then hands the same hooks to
 * registerEffects() for the rest. Both work only on hooks.registry, and each type is added once
 * per call. A new component needs its header included here and one add line in the matching group.
 */
#include "game/presentation/presentation_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/presentation/animation_f_list.h"
#include "game/presentation/area_camera_control.h"
#include "game/presentation/auto_destroy_particle_system.h"
#include "game/presentation/basic_camera_tracker.h"
#include "game/presentation/brightness_saturation_and_contrast.h"
#include "game/presentation/camera_control.h"
#include "game/presentation/camera_sky.h"
#include "game/presentation/can_ying.h"
#include "game/presentation/character_debug_section.h"
#include "game/presentation/cloud_mangage.h"
#include "game/presentation/cloud_move.h"
#include "game/presentation/dash_arrow.h"
#include "game/presentation/effects_debug_section.h"
#include "game/presentation/fade_script.h"
#include "game/presentation/hard_landing_rumble.h"
#include "game/presentation/jetpack_visuals.h"
#include "game/presentation/logger.h"
#include "game/presentation/movement_state_text.h"
#include "game/presentation/on_collision_particle_spawner.h"
#include "game/presentation/on_jump_particle_spawner.h"
#include "game/presentation/on_run_particle_spawner.h"
#include "game/presentation/on_swim_particle_respaner.h"
#include "game/presentation/on_wall_slide_particle_spawner.h"
#include "game/presentation/player_trail_script.h"
#include "game/presentation/self_destroy_script.h"
#include "game/presentation/sprite_animator.h"
#include "game/presentation/sprite_outline.h"

namespace {

// The effects: movement feedback, decorations and screen passes.
void registerEffects(qm::RuntimeHooks& hooks) {
    // Step order does not come from this list: the wall-slide and swim emitters return
    // kMovementEffects from executionOrder(), a value 20 above SpriteAnimator's, whatever their
    // place here.
    hooks.registry.add<OnCollisionParticleSpawner>();
    hooks.registry.add<OnJumpParticleSpawner>();
    hooks.registry.add<OnRunParticleSpawner>();
    hooks.registry.add<OnWallSlideParticleSpawner>();
    hooks.registry.add<OnSwimParticleRespaner>();
    hooks.registry.add<JetpackVisuals>();
    hooks.registry.add<DashArrow>();
    // SpriteAnimator reaches this type through a Ref to its base, AfterImageTrail; the concrete
    // class is the one added.
    hooks.registry.add<PlayerTrailScript>();
    hooks.registry.add<canYing>();
    hooks.registry.add<FadeScript>();
    hooks.registry.add<SelfDestroyScript>();
    hooks.registry.add<CameraSky>();
    hooks.registry.add<cloudMove>();
    hooks.registry.add<CloudMangage>();
    hooks.registry.add<AnimationFList>();
    hooks.registry.add<MovementStateText>();
    hooks.registry.add<BrightnessSaturationAndContrast>();
    hooks.registry.add<SpriteOutline>();
    hooks.registry.add<AutoDestroyParticleSystem>();
    hooks.registry.add<Logger>();
    hooks.registry.add<HardLandingRumble>();
    hooks.registry.add<EffectsDebugSection>();
}

}  // namespace

void registerPresentation(qm::RuntimeHooks& hooks) {
    hooks.registry.add<BasicCameraTracker>();
    hooks.registry.add<AreaCameraControl>();
    hooks.registry.add<cameraControl>();
    hooks.registry.add<SpriteAnimator>();
    hooks.registry.add<CharacterDebugSection>();
    // Without this call none of the effect types would be added, as registerEffects() is local to
    // this file.
    registerEffects(hooks);
}
