#pragma once

#include "engine/math/vec3.h"
#include "game/world/climbable.h"

// A straight climbable segment along the object's up axis. Its end tests include the ends
// themselves: a point exactly at the top has left it.
class Ladder final : public Climbable {
    QM_COMPONENT(Ladder)

public:
    bool HasExceededUpperBound(qm::Vec3 a_Position) const;
    bool HasExceededLowerBound(qm::Vec3 a_Position) const;
    // The nearest point of the segment.
    qm::Vec3 GetClosestPointOnLadder(qm::Vec3 a_Position) const;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // Distance of the point along the ladder from its lowest point.
    float AlongLadder(qm::Vec3 a_Position) const;
};
