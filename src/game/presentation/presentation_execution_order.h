#pragma once

#include "game/collision/execution_order.h"

// Presentation reads the character only after everything that moves it in a physics step
// (controller, moving platforms, solver, volume guard) is done, so it sees the step's final pose.
namespace PresentationExecutionOrder {

inline constexpr int kSpriteAnimator = CollisionExecutionOrder::kVolumeIntegrity + 50;
inline constexpr int kCameraTracker = kSpriteAnimator + 10;
// Movement effects read the step's collisions and contacts once the pose is final.
inline constexpr int kMovementEffects = kSpriteAnimator + 20;

}  // namespace PresentationExecutionOrder
