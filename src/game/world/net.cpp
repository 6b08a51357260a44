/*
 * Measures a position from the rectangle's left and bottom edges by projecting it onto the right
 * and up axes, and bases the bound tests and the closest point on those two coordinates. Distance
 * out of the plane does not affect the tests, and the closest point drops it.
 */
#include "game/world/net.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"

using qm::Vec3;

void Net::visitFields(qm::FieldVisitor& v) {
    v.field("m_Width", m_Width, "Extent along the object's right axis, centred on the object");
    v.field("m_Height", m_Height, "Extent along the object's up axis, centred on the object");
    v.field("m_ScaleToLocalScale", m_ScaleToLocalScale, "Multiply the extents by the object's own x and y scale");
}

Vec3 Net::GetRightDirection() const { return transform().right(); }

float Net::GetWidth() const { return m_ScaleToLocalScale ? m_Width * transform().localScale().x : m_Width; }

Vec3 Net::GetLeftMostPoint() const { return transform().position() - GetRightDirection() * (GetWidth() * 0.5f); }

Vec3 Net::GetRightMostPoint() const { return transform().position() + GetRightDirection() * (GetWidth() * 0.5f); }

// A net 4 wide centred at x 10 has its left edge at 8, so a point at x 11 gives 3.
float Net::Horizontal(Vec3 a_Position) const { return Vec3::dot(GetRightDirection(), a_Position - GetLeftMostPoint()); }

float Net::Vertical(Vec3 a_Position) const { return Vec3::dot(GetUpDirection(), a_Position - GetLowestPoint()); }

bool Net::HasExceededUpperBound(Vec3 a_Position) const { return Vertical(a_Position) > GetHeight(); }

bool Net::HasExceededLowerBound(Vec3 a_Position) const { return Vertical(a_Position) < 0.0f; }

bool Net::HasExceededHorizontalBounds(Vec3 a_Position) const {
    const float h = Horizontal(a_Position);
    return h < 0.0f || h > GetWidth();
}

bool Net::IsInBounds(Vec3 a_Position) const {
    const float h = Horizontal(a_Position);
    const float v = Vertical(a_Position);
    // A point exactly on the top or right edge is out of bounds here, yet the HasExceeded tests do
    // not report it as past the edge.
    return h >= 0.0f && h < GetWidth() && v >= 0.0f && v < GetHeight();
}

Vec3 Net::GetClosestPointOnNet(Vec3 a_Position) const {
    const float width = GetWidth();
    const float height = GetHeight();
    // std::clamp needs its bounds in order, so the scaled width and height must not be negative.
    const float h = std::clamp(Horizontal(a_Position), 0.0f, width);
    const float v = std::clamp(Vertical(a_Position), 0.0f, height);
    // The coordinates start at the edges but the position is the centre, hence the half extents
    // taken off: with width 4, h 3 lies 1 to the right of the centre.
    return transform().position() + GetRightDirection() * (h - width * 0.5f) + GetUpDirection() * (v - height * 0.5f);
}
