#pragma once

#include "engine/core/ref.h"
#include "game/levels/one_shot_player_trigger.h"

class TutorialRule;

// A trigger point of the tutorial's course: the character entering it hands `index` to the
// tutorial rule (which moves the hints on or ends them), once. Without a rule set in the
// scene it takes the one on the object named "GameRule".
class TutorialPoint final : public OneShotPlayerTrigger {
    QM_COMPONENT(TutorialPoint)

public:
    int index = 0;
    qm::Ref<TutorialRule> rule;

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;

protected:
    void Fire() override;
};
