#pragma once

#include <string>

#include "engine/data/enum_info.h"
#include "engine/data/field_visitor.h"

namespace qm {

enum class ParameterType { Float, Int, Bool, Trigger };
QM_ENUM_INFO(ParameterType, {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3})

// A value that transitions test. `value` is the starting value (non-zero is true for
// booleans and triggers). A trigger is a boolean that the transition it fires resets.
struct AnimationParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float value = 0.0f;

    void visitFields(FieldVisitor& v) {
        v.field("name", name);
        v.field("type", type);
        v.field("value", value, "starting value");
    }
};

}  // namespace qm
