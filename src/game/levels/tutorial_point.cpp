/*
 * Passes its number to the tutorial rule when fired, having looked the rule up once at start if
 * the scene set none; without a rule, firing does nothing.
 */
#include "game/levels/tutorial_point.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/levels/tutorial_rule.h"

void TutorialPoint::visitFields(qm::FieldVisitor& v) {
    v.field("index", index, "The number handed to the tutorial rule");
    v.field("rule", rule, "Empty: the rule on the object named \"GameRule\"");
}

void TutorialPoint::start() {
    if (rule) return;
    if (qm::GameObject* owner = world().findByName("GameRule")) rule = owner->getComponent<TutorialRule>();
}

void TutorialPoint::Fire() {
    if (TutorialRule* r = rule.get()) r->setCheckPoint(index);
}
