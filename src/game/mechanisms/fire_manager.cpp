/*
 * Moves a row of objects in the physics step while a public flag is set, with the character's
 * current x deciding for each one between flying on and dropping. Enabling records the start
 * positions first and only then subscribes and resets, since a reset writes those positions back.
 * Every loop uses the same capped count, which keeps the indices inside the fixed position array.
 */
#include "game/mechanisms/fire_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/execution_order.h"
#include "game/control/grounded_character_controller.h"
#include "game/mechanisms/player_body.h"

namespace {

// A fireball at or below this local height has dropped away and moves no more.
constexpr float kDroppedHeight = -10.0f;
// Under an unscaled, unrotated parent a ball at local y 5 lands at -95, well below kDroppedHeight,
// so a single drop ends its movement.
constexpr float kDropDistance = 100.0f;

}  // namespace

int FireManager::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void FireManager::visitFields(qm::FieldVisitor& v) {
    v.field("bullet", bullet, "The fireballs (at most 4)");
    v.field("endX", endX, "How far to the left of the character a fireball flies before it drops away");
    v.field("auto", auto_, "The fireballs move (cleared at every level start)");
    v.field("speed", speed, "Units a fireball moves left per physics step");
}

std::size_t FireManager::FireballCount() const { return std::min(bullet.size(), kMaxFireballs); }

void FireManager::onEnable() {
    if (bullet.size() > kMaxFireballs)
        qm::Log::error("FireManager " + gameObject().path() + ": " + std::to_string(bullet.size()) +
                       " fireballs, only the first " + std::to_string(kMaxFireballs) + " are used");
    // Enabling again records the positions the balls have at that moment.
    for (std::size_t i = 0; i < FireballCount(); ++i)
        if (const qm::GameObject* ball = bullet[i].get()) prePosition[i] = ball->transform().position();
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
    ResetStart();
}

void FireManager::onDisable() { m_LevelStart.Unsubscribe(); }

void FireManager::ResetStart() {
    auto_ = false;
    for (std::size_t i = 0; i < FireballCount(); ++i)
        if (qm::GameObject* ball = bullet[i].get()) ball->transform().setPosition(prePosition[i]);
}

void FireManager::physicsStep() {
    if (!auto_) return;
    const GroundedCharacterController* character = PlayerBody::Character(world());
    if (!character) return;
    // Taken anew each step, so the line follows the character: at x 50 with endX 20, a ball flies
    // until its x is 30 or less.
    const float dropLine = character->transform().position().x - endX;
    for (std::size_t i = 0; i < FireballCount(); ++i) {
        qm::GameObject* ball = bullet[i].get();
        if (!ball) continue;
        qm::Transform& t = ball->transform();
        // Tested first, or a dropped ball would fall another 100 units each step.
        if (t.localPosition().y <= kDroppedHeight) continue;
        const qm::Vec3 at = t.position();
        if (at.x > dropLine)
            t.setPosition({at.x - speed, at.y, at.z});
        else
            t.setPosition({at.x, at.y - kDropDistance, at.z});
    }
}
