/*
 * Derives both end points from the object's position, up axis and height, half the height to each
 * side.
 */
#include "game/world/climbable.h"

#include "engine/core/transform.h"

qm::Vec3 Climbable::GetUpDirection() const { return transform().up(); }

float Climbable::GetHeight() const {
    // A height of 4 at a local y scale of 0.5 gives 2; a parent's scale is not included.
    return m_ScaleToLocalScale ? m_Height * transform().localScale().y : m_Height;
}

qm::Vec3 Climbable::GetLowestPoint() const { return transform().position() - GetUpDirection() * (GetHeight() * 0.5f); }

qm::Vec3 Climbable::GetHighestPoint() const {
    return transform().position() + GetUpDirection() * (GetHeight() * 0.5f);
}
