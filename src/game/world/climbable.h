#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

// What ladders and nets share: a height along the object's up axis, centred on the object's
// position and optionally scaled with the object. Nothing is stored between calls; every
// query reads the object's current pose, so a climbable on a moving object just works.
class Climbable : public qm::Component {
public:
    static constexpr const char* kTypeName = "Climbable";

    // Length along the object's up axis.
    float m_Height = 0.0f;
    // Multiply the extents by the object's own scale.
    bool m_ScaleToLocalScale = true;

    qm::Vec3 GetUpDirection() const;

protected:
    float GetHeight() const;
    qm::Vec3 GetLowestPoint() const;
    qm::Vec3 GetHighestPoint() const;
};
