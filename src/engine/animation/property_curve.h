#pragma once

#include <string>

#include "engine/data/enum_info.h"
#include "engine/data/field_visitor.h"
#include "engine/math/animation_curve.h"

namespace qm {

// What a keyframed curve of an animation drives on its target object.
enum class AnimatedProperty { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, ColorAlpha };
QM_ENUM_INFO(AnimatedProperty, {"PositionX", 0}, {"PositionY", 1}, {"PositionZ", 2}, {"ScaleX", 3}, {"ScaleY", 4},
             {"ScaleZ", 5}, {"ColorAlpha", 6})

// One animated value: a curve over seconds since the animation started, written to a
// property of the object at `path` below the animated object ("" is the object itself).
// Positions and scales are local; the alpha goes to every coloured renderer of the target.
struct PropertyCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;

    void visitFields(FieldVisitor& v) {
        v.field("path", path, "child object, empty for the animated object itself");
        v.field("property", property);
        v.field("curve", curve, "value over seconds");
    }
};

}  // namespace qm
