#include "game/presentation/presentation_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/presentation/area_camera_control.h"
#include "game/presentation/basic_camera_tracker.h"
#include "game/presentation/camera_control.h"
#include "game/presentation/character_debug_section.h"
#include "game/presentation/sprite_animator.h"

void registerPresentation(qm::RuntimeHooks& hooks) {
    hooks.registry.add<BasicCameraTracker>();
    hooks.registry.add<AreaCameraControl>();
    hooks.registry.add<cameraControl>();
    hooks.registry.add<SpriteAnimator>();
    hooks.registry.add<CharacterDebugSection>();
}
