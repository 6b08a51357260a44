/*
 * Reduces spheres and capsules to a core segment with a radius, and settles overlap and distance
 * between two oriented boxes. The overlap test tries candidate axes and stops at the first with a
 * positive gap. The distance runs the edges of each box against the other and keeps the smallest
 * result, so overlap has to be ruled out before it is asked for.
 */
#include "engine/physics/geometry/detail/shape_pairs.h"

#include <limits>

#include "engine/physics/geometry/detail/segment_queries.h"

namespace qm::detail {

namespace {

// Half the box's extent along the axis, multiplied by the axis's length; boxAxisGap divides that
// factor out again.
double projectedRadius(const BoxFrame& f, DVec3 axis) {
    return f.half.x * std::fabs(dot(f.axis[0], axis)) + f.half.y * std::fabs(dot(f.axis[1], axis)) +
           f.half.z * std::fabs(dot(f.axis[2], axis));
}

// Nearest points of `from`'s twelve edges to the box `to`, in world space.
void edgesAgainst(const BoxFrame& from, const BoxFrame& to, double& best, DVec3& onFrom, DVec3& onTo) {
    for (int e = 0; e < 12; ++e) {
        DVec3 p, q;
        boxEdge(from.half, e, p, q);
        DVec3 pw = from.toWorldPoint(p), qw = from.toWorldPoint(q);
        SegmentBoxClosest c = closestSegmentLocalBox(to.toLocalPoint(pw), to.toLocalPoint(qw), to.half);
        // Strict, so a tie keeps the pair found earlier, also across the two calls that share
        // `best`.
        if (c.distSq < best) {
            best = c.distSq;
            onFrom = to.toWorldPoint(c.segPoint);
            onTo = to.toWorldPoint(c.boxPoint);
        }
    }
}

}  // namespace

RoundShape roundOf(const SphereShape& sphere) {
    DVec3 c(sphere.center);
    return {c, c, std::fabs(static_cast<double>(sphere.radius))};
}

RoundShape roundOf(const CapsuleShape& capsule) {
    return {DVec3(capsule.p0), DVec3(capsule.p1), std::fabs(static_cast<double>(capsule.radius))};
}

RoundShape roundOf(const Shape& shape) {
    if (auto* sphere = std::get_if<SphereShape>(&shape)) return roundOf(*sphere);
    if (auto* capsule = std::get_if<CapsuleShape>(&shape)) return roundOf(*capsule);
    return {};
}

double boxAxisGap(const BoxFrame& a, const BoxFrame& b, DVec3 axis) {
    // With centres 5 apart along x, half extents of 1 and axis (2, 0, 0), this is 10 - 2 - 2 = 6,
    // and dividing by the length 2 gives the true gap 3.
    double gap = std::fabs(dot(b.center - a.center, axis)) - projectedRadius(a, axis) - projectedRadius(b, axis);
    return gap / length(axis);
}

void boxBoxAxes(const BoxFrame& a, const BoxFrame& b, DVec3 out[15]) {
    for (int i = 0; i < 3; ++i) {
        out[i] = a.axis[i];
        out[3 + i] = b.axis[i];
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            DVec3 l = cross(a.axis[i], b.axis[j]);
            // Near-parallel edges: the face axes already decide.
            out[6 + 3 * i + j] = lengthSq(l) > 1e-20 ? l : DVec3{};
        }
    }
}

bool boxesOverlap(const BoxFrame& a, const BoxFrame& b) {
    DVec3 axes[15];
    boxBoxAxes(a, b, axes);
    for (const DVec3& l : axes) {
        // The length check keeps zero axes from boxBoxAxes out of the division in boxAxisGap.
        if (lengthSq(l) > 0.0 && boxAxisGap(a, b, l) > 0.0) return false;
    }
    return true;
}

double boxBoxDistanceSq(const BoxFrame& a, const BoxFrame& b, DVec3& onA, DVec3& onB) {
    double best = std::numeric_limits<double>::infinity();
    edgesAgainst(a, b, best, onA, onB);
    // The output points swap along with the boxes, so onA stays on `a` whichever pass wins.
    edgesAgainst(b, a, best, onB, onA);
    return best;
}

}  // namespace qm::detail
