#pragma once

#include <string>

#include "engine/data/enum_info.h"
#include "engine/data/field_visitor.h"

namespace qm {

// If / IfNot test a boolean or trigger; the others compare a number with `threshold`.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };
QM_ENUM_INFO(ConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEquals", 5})

struct AnimationCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    void visitFields(FieldVisitor& v) {
        v.field("parameter", parameter);
        v.field("mode", mode);
        v.field("threshold", threshold);
    }
};

}  // namespace qm
