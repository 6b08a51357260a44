/*
 * Closest-point and clipping routines for segments and an origin-centred, axis-aligned box, all in
 * double. The segment-against-box query builds on the others: it clips the segment to the box
 * first, and only if they do not meet does it compare both end points and the twelve edges for the
 * nearest pair. Segments of zero length are accepted.
 */
#include "engine/physics/geometry/detail/segment_queries.h"

#include <algorithm>
#include <limits>

namespace qm::detail {

double closestParamOnSegment(DVec3 p, DVec3 a, DVec3 b) {
    DVec3 w = b - a;
    double len2 = dot(w, w);
    if (!(len2 > 0.0)) return 0.0;
    return clampd(dot(p - a, w) / len2, 0.0, 1.0);
}

SegmentPair closestSegmentSegment(DVec3 a0, DVec3 a1, DVec3 b0, DVec3 b1) {
    DVec3 d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
    double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0.0, t = 0.0;
    if (a == 0.0 && e == 0.0) {
        // both points
    } else if (a == 0.0) {
        t = clampd(f / e, 0.0, 1.0);
    } else {
        double c = dot(d1, r);
        if (e == 0.0) {
            s = clampd(-c / a, 0.0, 1.0);
        } else {
            double b = dot(d1, d2);
            // |d1 x d2|^2 rather than a e - b^2: no cancellation for near-parallel segments.
            double denom = lengthSq(cross(d1, d2));
            // Exactly parallel segments have no single answer, so s starts at 0 and t follows from
            // it.
            s = denom > 0.0 ? clampd((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // Clamping t moves the point on b, so s must be solved again for that end. For a from
            // (0,0) to (4,0) and b from (1,1) to (3,3), s = 0 gives t = -0.5; with t held at 0, s
            // becomes 4/16 = 0.25.
            if (t < 0.0) {
                t = 0.0;
                s = clampd(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = clampd((b - c) / a, 0.0, 1.0);
            }
        }
    }
    SegmentPair out;
    out.s = s;
    out.t = t;
    out.p = a0 + d1 * s;
    out.q = b0 + d2 * t;
    out.distSq = lengthSq(out.p - out.q);
    return out;
}

DVec3 clampToBox(DVec3 p, DVec3 half) {
    return {clampd(p.x, -half.x, half.x), clampd(p.y, -half.y, half.y), clampd(p.z, -half.z, half.z)};
}

bool clipSegmentToBox(DVec3 a, DVec3 b, DVec3 half, double& s0, double& s1) {
    DVec3 w = b - a;
    s0 = 0.0;
    s1 = 1.0;
    for (int k = 0; k < 3; ++k) {
        // Avoids dividing by zero: the segment keeps the value a[k] on this axis, so it is within
        // the slab everywhere or nowhere.
        if (w[k] == 0.0) {
            if (std::fabs(a[k]) > half[k]) return false;
            continue;
        }
        double t1 = (-half[k] - a[k]) / w[k];
        double t2 = (half[k] - a[k]) / w[k];
        if (t1 > t2) std::swap(t1, t2);
        // With half 1, a at -3 and b at 1, this axis allows 0.5 to 1. After a false return the
        // range is only partly narrowed.
        s0 = std::max(s0, t1);
        s1 = std::min(s1, t2);
        if (!(s0 <= s1)) return false;
    }
    return true;
}

// The low two bits of e choose the signs on the other two axes: e = 5 runs along y at -x, +z.
void boxEdge(DVec3 half, int e, DVec3& from, DVec3& to) {
    // Written out per axis: this runs in the inner loops of the capsule queries.
    double si = (e & 1) ? 1.0 : -1.0, sj = (e & 2) ? 1.0 : -1.0;
    switch (e / 4) {
        case 0:
            from = {-half.x, si * half.y, sj * half.z};
            to = {half.x, from.y, from.z};
            break;
        case 1:
            from = {sj * half.x, -half.y, si * half.z};
            to = {from.x, half.y, from.z};
            break;
        default:
            from = {si * half.x, sj * half.y, -half.z};
            to = {from.x, from.y, half.z};
            break;
    }
}

DVec3 boxCorner(DVec3 half, int c) {
    return {(c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z};
}

SegmentBoxClosest closestSegmentLocalBox(DVec3 a, DVec3 b, DVec3 half) {
    SegmentBoxClosest out;
    double s0, s1;
    if (clipSegmentToBox(a, b, half, s0, s1)) {
        out.s = 0.5 * (s0 + s1);
        out.segPoint = pointOnSegment(a, b, out.s);
        // Clamping removes rounding that could leave the midpoint just outside the box.
        out.boxPoint = clampToBox(out.segPoint, half);
        out.intersects = true;
        return out;
    }
    auto consider = [&](double s, DVec3 p, DVec3 q) {
        double d2 = lengthSq(p - q);
        if (d2 < out.distSq) out = {s, p, q, d2, false};
    };
    // Has to come before the first consider(), since no candidate could beat the default of 0.
    out.distSq = std::numeric_limits<double>::infinity();
    consider(0.0, a, clampToBox(a, half));
    consider(1.0, b, clampToBox(b, half));
    for (int e = 0; e < 12; ++e) {
        DVec3 from, to;
        boxEdge(half, e, from, to);
        SegmentPair sp = closestSegmentSegment(a, b, from, to);
        consider(sp.s, sp.p, sp.q);
    }
    return out;
}

}  // namespace qm::detail
