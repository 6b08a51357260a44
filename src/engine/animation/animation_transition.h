#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_condition.h"

namespace qm {

// A switch from state `from` (empty: from any state) to state `to`, taken when every
// condition holds and, with `hasExitTime`, once the state's normalised time reached
// `exitTime`. The target starts from its beginning; switches are instant.
struct AnimationTransition {
    std::string from;
    std::string to;
    std::vector<AnimationCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Lets a transition from any state restart the state it leads to.
    bool canTransitionToSelf = false;

    void visitFields(FieldVisitor& v) {
        v.field("from", from, "source state, empty for any state");
        v.field("to", to);
        v.field("conditions", conditions);
        v.field("hasExitTime", hasExitTime);
        v.field("exitTime", exitTime, "normalised time the source state must reach");
        v.field("canTransitionToSelf", canTransitionToSelf);
    }
};

}  // namespace qm
