/*
 * Projects a position onto the line from the lowest to the highest point; the end tests and the
 * closest point all rest on that one distance.
 */
#include "game/world/ladder.h"

#include "engine/data/field_visitor.h"

using qm::Vec3;

void Ladder::visitFields(qm::FieldVisitor& v) {
    v.field("m_Height", m_Height, "Length of the ladder along its up axis, centred on the object");
    v.field("m_ScaleToLocalScale", m_ScaleToLocalScale, "Multiply the length by the object's own y scale");
}

float Ladder::AlongLadder(Vec3 a_Position) const {
    const Vec3 lowest = GetLowestPoint();
    // Sideways offset does not count: on an upright ladder from y 0 to y 4, a point at y 3 gives 3
    // however far aside it is. Points below the foot give negative values.
    return Vec3::dot((GetHighestPoint() - lowest).normalized(), a_Position - lowest);
}

bool Ladder::HasExceededUpperBound(Vec3 a_Position) const { return AlongLadder(a_Position) >= GetHeight(); }

bool Ladder::HasExceededLowerBound(Vec3 a_Position) const { return AlongLadder(a_Position) <= 0.0f; }

Vec3 Ladder::GetClosestPointOnLadder(Vec3 a_Position) const {
    const float s = AlongLadder(a_Position);
    if (s <= 0.0f) return GetLowestPoint();
    if (s >= GetHeight()) return GetHighestPoint();
    const Vec3 lowest = GetLowestPoint();
    return lowest + (GetHighestPoint() - lowest).normalized() * s;
}
