#pragma once

// Physics-step order of the character's body and of everything that moves it. A contact
// point registered during the character's step must be consumed after the level geometry
// has moved in the same step, so the character runs first and the solver after the movers.
namespace CollisionExecutionOrder {

// The collider initialises before the controller that drives it.
inline constexpr int kControlledCollider = -110;
// Character controllers (and the debug velocity driver): refresh the context and move.
inline constexpr int kCharacterController = -100;
// Moving level geometry sets its own pose.
inline constexpr int kLevelGeometry = 0;
// The moving-platform solver carries the character by what the geometry did.
inline constexpr int kMovingColliderSolver = 100;
// The volume guard tests and syncs the body once the character's pose is final.
inline constexpr int kVolumeIntegrity = 110;
// The squish watcher reads the guard's result of the same step.
inline constexpr int kSquishRespawner = 120;
// Render interpolators record the poses that the step left.
inline constexpr int kRenderInterpolator = 130;

}  // namespace CollisionExecutionOrder
