/*
 * Moves two pans against each other. In each physicsStep at most one pan and its target height are
 * chosen, and MovePans shifts both. The flags leftIn and rightIn are set from outside through
 * setLeft and setRight and hold until changed. The rest positions recorded in onEnable serve both
 * the choice of pan and the reset.
 */
#include "game/mechanisms/tianping.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/collision/execution_order.h"

int Tianping::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void Tianping::visitFields(qm::FieldVisitor& v) {
    v.field("leftIn", leftIn, "The character is on the left pan");
    v.field("rightIn", rightIn, "The character is on the right pan");
    v.field("leftWeight", leftWeight, "Designer weight of the left pan");
    v.field("rightWeight", rightWeight, "Designer weight of the right pan");
    v.field("leftTian", leftTian, "The left pan");
    v.field("rightTian", rightTian, "The right pan");
    v.field("endPosition", endPosition, "Its height is the lowest a pan sinks to");
    v.field("speed", speed, "Share of the remaining distance per step when the weights move the pans");
    v.field("pspeed", pspeed, "Share of the remaining distance per step when the character moves them");
}

void Tianping::onEnable() {
    if (const qm::GameObject* left = leftTian.get()) leftPos = left->transform().position();
    if (const qm::GameObject* right = rightTian.get()) rightPos = right->transform().position();
    // Subscribed after the rest positions are recorded, because ResetStart moves the pans to them.
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
}

void Tianping::onDisable() { m_LevelStart.Unsubscribe(); }

void Tianping::ResetStart() {
    if (qm::GameObject* left = leftTian.get()) left->transform().setPosition(leftPos);
    if (qm::GameObject* right = rightTian.get()) right->transform().setPosition(rightPos);
    // A flag left set from before the reset would keep sinking its pan until an exit was reported.
    leftIn = false;
    rightIn = false;
}

void Tianping::MovePans(qm::GameObject& a_Pan, qm::GameObject& a_Other, float a_TargetY, float a_Rate) {
    qm::Transform& pan = a_Pan.transform();
    qm::Transform& other = a_Other.transform();
    const qm::Vec3 at = pan.position();
    tempEnd = {at.x, a_TargetY, at.z};
    // The offset from the target, with only y non-zero because tempEnd shares x and z. At height 4
    // with target 2 and rate 0.1 it is 0.2: the pan goes to 3.8 and the other rises by 0.2. The
    // next step covers 0.18, so the movement slows as it nears the target. Staying short of the
    // target needs a rate below 1.
    temp = (at - tempEnd) * a_Rate;
    pan.setPosition(at - temp);
    other.setPosition(other.position() + temp);
}

void Tianping::physicsStep() {
    qm::GameObject* left = leftTian.get();
    qm::GameObject* right = rightTian.get();
    const qm::GameObject* end = endPosition.get();
    // All three objects are required, even for the return to rest, which does not use the end
    // height.
    if (!left || !right || !end) return;
    const float endY = end->transform().position().y;
    const float leftY = left->transform().position().y;
    const float rightY = right->transform().position().y;
    if (leftIn) {
        // The character branches test the recorded rest height, while the weight branches test the
        // present one. A pan that rests at or below the end height therefore does not move under
        // the character.
        if (leftPos.y > endY) MovePans(*left, *right, endY, pspeed);
    } else if (rightIn) {
        if (rightPos.y > endY) MovePans(*right, *left, endY, pspeed);
    } else if (leftWeight > rightWeight) {
        if (leftY > endY) MovePans(*left, *right, endY, speed);
    } else if (leftWeight < rightWeight) {
        if (rightY > endY) MovePans(*right, *left, endY, speed);
    } else if (leftY > leftPos.y) {
        // MovePans keeps the sum of the two heights constant, so lowering the raised pan also
        // lifts the other one back towards its own rest.
        MovePans(*left, *right, leftPos.y, speed);
    } else if (rightY > rightPos.y) {
        MovePans(*right, *left, rightPos.y, speed);
    }
}
