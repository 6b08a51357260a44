#pragma once

#include "engine/physics/geometry/box_shape.h"
#include "engine/physics/geometry/detail/dvec3.h"

namespace qm::detail {

// A box as centre, three orthonormal axes and half extents, all in double. Queries run
// in the box's own frame, where it is the axis-aligned box [-half, half].
struct BoxFrame {
    DVec3 center;
    DVec3 axis[3];
    DVec3 half;

    explicit BoxFrame(const BoxShape& box);

    DVec3 toLocalPoint(DVec3 p) const { return toLocalDir(p - center); }
    DVec3 toLocalDir(DVec3 d) const { return {dot(d, axis[0]), dot(d, axis[1]), dot(d, axis[2])}; }
    DVec3 toWorldPoint(DVec3 l) const { return center + toWorldDir(l); }
    DVec3 toWorldDir(DVec3 l) const { return axis[0] * l.x + axis[1] * l.y + axis[2] * l.z; }
    // The world normal of face `sign` * axis `k`, straight from the rotation.
    DVec3 faceNormal(int k, double sign) const { return axis[k] * sign; }
    // World direction of a unit normal given in the box frame. A normal that is a face
    // normal up to rounding (a capsule lying flat on a face meets it along an edge)
    // becomes that face's exact axis.
    DVec3 worldNormal(DVec3 localNormal) const;
    // True when worldNormal() would return a face axis.
    static bool isFaceNormal(DVec3 localNormal);
};

}  // namespace qm::detail
