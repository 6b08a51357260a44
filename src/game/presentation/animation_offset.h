#pragma once

#include <string>

#include "engine/data/field_visitor.h"
#include "engine/math/vec3.h"

// A per-state shift of the character's sprite: added to its resting local position while
// the state named `m_Name` (without the animator's prefix) plays.
struct AnimationOffset {
    std::string m_Name;
    qm::Vec3 m_Offset;

    void visitFields(qm::FieldVisitor& v) {
        v.field("m_Name", m_Name, "State name without prefix");
        v.field("m_Offset", m_Offset, "Added to the sprite's resting local position");
    }
};
