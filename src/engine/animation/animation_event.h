#pragma once

#include <string>

#include "engine/data/field_visitor.h"

namespace qm {

// A named call an animation state makes when its normalised time passes `normalizedTime`
// (1: its end). Every component of the animated object receives it through
// Component::onAnimationEvent. Looping states call it once per loop.
struct AnimationEvent {
    std::string function;
    float normalizedTime = 1.0f;

    void visitFields(FieldVisitor& v) {
        v.field("function", function, "operation called on the object's components");
        v.field("normalizedTime", normalizedTime, "0 start, 1 end of the state");
    }
};

}  // namespace qm
