#pragma once

#include "engine/math/vec3.h"
#include "game/world/climbable.h"

// A climbable rectangle in the object's up/right plane, centred on the object. Its edge
// tests exclude the edges: a point exactly on the top edge is still on the net.
class Net final : public Climbable {
    QM_COMPONENT(Net)

public:
    // Extent along the object's right axis.
    float m_Width = 0.0f;

    qm::Vec3 GetRightDirection() const;
    bool HasExceededUpperBound(qm::Vec3 a_Position) const;
    bool HasExceededLowerBound(qm::Vec3 a_Position) const;
    bool HasExceededHorizontalBounds(qm::Vec3 a_Position) const;
    // 0 included, the width and the height excluded.
    bool IsInBounds(qm::Vec3 a_Position) const;
    // The nearest point of the rectangle: both coordinates clamped.
    qm::Vec3 GetClosestPointOnNet(qm::Vec3 a_Position) const;

    void visitFields(qm::FieldVisitor& v) override;

private:
    float GetWidth() const;
    qm::Vec3 GetLeftMostPoint() const;
    qm::Vec3 GetRightMostPoint() const;
    // Coordinates of a point from the left edge and from the bottom edge.
    float Horizontal(qm::Vec3 a_Position) const;
    float Vertical(qm::Vec3 a_Position) const;
};
