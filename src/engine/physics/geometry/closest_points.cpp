/*
 * Float front end for the double-precision segment and box queries. Arguments are widened first
 * and results are narrowed only at the end; the box versions move the points into the box's own
 * frame and carry the answers back to world space.
 */
#include "engine/physics/geometry/closest_points.h"

#include <cmath>

#include "engine/physics/geometry/detail/box_frame.h"
#include "engine/physics/geometry/detail/segment_queries.h"

namespace qm {

using namespace detail;

Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    DVec3 da(a), db(b);
    return pointOnSegment(da, db, closestParamOnSegment(DVec3(p), da, db)).toFloat();
}

Vec3 closestPointOnBox(Vec3 p, const BoxShape& box) {
    BoxFrame f(box);
    return f.toWorldPoint(clampToBox(f.toLocalPoint(DVec3(p)), f.half)).toFloat();
}

SegmentPairClosestPoints closestPointsSegmentSegment(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
    SegmentPair sp = closestSegmentSegment(DVec3(a0), DVec3(a1), DVec3(b0), DVec3(b1));
    return {static_cast<float>(sp.s), static_cast<float>(sp.t), sp.p.toFloat(), sp.q.toFloat(),
            static_cast<float>(std::sqrt(sp.distSq))};
}

SegmentBoxClosestPoints closestPointsSegmentBox(Vec3 a, Vec3 b, const BoxShape& box) {
    BoxFrame f(box);
    detail::SegmentBoxClosest c = closestSegmentLocalBox(f.toLocalPoint(DVec3(a)), f.toLocalPoint(DVec3(b)), f.half);
    // The parameter and the distance need no conversion back to world space, because the change of
    // frame is a rigid motion.
    return {static_cast<float>(c.s), f.toWorldPoint(c.segPoint).toFloat(), f.toWorldPoint(c.boxPoint).toFloat(),
            static_cast<float>(std::sqrt(c.distSq))};
}

}  // namespace qm
