/*
 * Takes the animation player fetched in awake off its per-frame updates and advances it by hand
 * from the physics step.
 */
#include "game/world/animated_mover.h"

#include "engine/animation/animation_player.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "game/collision/execution_order.h"

int AnimatedMover::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void AnimatedMover::awake() {
    m_Animator = getComponent<qm::AnimationPlayer>();
    // Not even the frames before the first physics step move it.
    if (qm::AnimationPlayer* player = m_Animator.get()) player->setPerFrameUpdate(false);
}

void AnimatedMover::physicsStep() {
    qm::AnimationPlayer* player = m_Animator.get();
    // Disabling itself keeps the component from repeating the message at each step.
    if (!player) {
        qm::Log::info("Animator not found on object");
        setEnabled(false);
        return;
    }
    // Set again before each advance, so a player switched back to per-frame updates in the
    // meantime is not driven twice.
    player->setPerFrameUpdate(false);
    player->advance(time().deltaTime());
}
