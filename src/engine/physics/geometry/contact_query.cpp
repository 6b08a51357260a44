/*
 * Finds the contact between two shapes as a signed separation, a unit normal from B toward A and a
 * point on A. contact() filters the input, and contactOf() picks a routine by which of the two are
 * boxes; other shapes are handled as a core segment with a radius. While cores or boxes are apart,
 * their nearest points give the normal; once they meet, a direction has to be chosen instead.
 * Values stay in double until contact() rounds them.
 */
#include "engine/physics/geometry/contact_query.h"

#include <cmath>
#include <limits>

#include "engine/physics/geometry/detail/segment_queries.h"
#include "engine/physics/geometry/detail/shape_pairs.h"

namespace qm {

namespace {

using namespace detail;

struct DContact {
    double separation;
    DVec3 normal;  // from B toward A
    DVec3 point;   // on A
};

// A unit sphere centred 2 above a box top at height 0 gives separation 1 and a point at height 1;
// stepping 1 back along the normal lands on the box top.
DContact flipped(const DContact& c) {
    // c was computed with the roles swapped: its point lies on B.
    return {c.separation, -c.normal, c.point - c.normal * c.separation};
}

// Cores that meet leave no direction between them. Part them across both cores (then
// A's point still lies on its surface), preferring the way their middles already lean.
DVec3 partingNormal(const RoundShape& a, const RoundShape& b) {
    DVec3 wa = a.b - a.a, wb = b.b - b.a;
    DVec3 n = normalizedOrZero(cross(wa, wb));
    if (lengthSq(n) > 0.0) {
        DVec3 lean = (a.a + a.b) * 0.5 - (b.a + b.b) * 0.5;
        return dot(lean, n) < 0.0 ? -n : n;
    }
    DVec3 axis = lengthSq(wa) > 0.0 ? wa : wb;
    DVec3 lean = (a.a + a.b) * 0.5 - (b.a + b.b) * 0.5;
    // Drops the part of the lean that runs along the parallel cores, so that the normal stays
    // perpendicular to them.
    if (lengthSq(axis) > 0.0) lean = lean - axis * (dot(lean, axis) / lengthSq(axis));
    n = normalizedOrZero(lean);
    if (lengthSq(n) > 0.0) return n;
    if (!(lengthSq(axis) > 0.0)) return {0.0, 1.0, 0.0};
    n = normalizedOrZero(cross(axis, DVec3{0.0, 0.0, 1.0}));
    return lengthSq(n) > 0.0 ? n : normalizedOrZero(cross(axis, DVec3{1.0, 0.0, 0.0}));
}

DContact roundRound(const RoundShape& a, const RoundShape& b) {
    SegmentPair sp = closestSegmentSegment(a.a, a.b, b.a, b.b);
    double d = std::sqrt(sp.distSq);
    DVec3 n = d > 0.0 ? (sp.p - sp.q) / d : partingNormal(a, b);
    // Cores 3 apart with radii 1 and 0.5 give 1.5; cores that meet give minus the sum of the
    // radii.
    return {d - a.radius - b.radius, n, sp.p - n * a.radius};
}

// Least-depth push of a core segment that has entered the box, over the axes that can
// separate a segment from a box: the box faces, then each box axis crossed with it.
DContact coreInsideBox(DVec3 a, DVec3 b, double radius, const BoxFrame& f) {
    DVec3 axes[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    DVec3 w = b - a;
    for (int k = 0; k < 3; ++k) {
        DVec3 l = cross(w, axes[k]);
        // A core nearly parallel to a box axis, or a point core, has no usable cross product; the
        // zero stored instead is skipped below.
        axes[3 + k] = lengthSq(l) > 1e-20 * lengthSq(w) ? l / length(l) : DVec3{};
    }
    double depth = std::numeric_limits<double>::infinity();
    DVec3 n;
    for (const DVec3& l : axes) {
        if (!(lengthSq(l) > 0.0)) continue;
        double reach = f.half.x * std::fabs(l.x) + f.half.y * std::fabs(l.y) + f.half.z * std::fabs(l.z);
        double pa = dot(a, l), pb = dot(b, l);
        // Travel that clears the box along +l and along -l. With reach 1 and ends at 0.5 and 0.8,
        // up is 0.5 and down is 1.8.
        double up = reach - std::fmin(pa, pb), down = std::fmax(pa, pb) + reach;
        // Strict comparisons: the faces, listed first, win ties.
        if (up < depth) {
            depth = up;
            n = l;
        }
        if (down < depth) {
            depth = down;
            n = -l;
        }
    }
    double da = dot(a, n), db = dot(b, n);
    DVec3 deepest = da < db ? a : b;
    // With both ends equally deep, picking one would be arbitrary and it may lie beyond the box,
    // so the middle of the part inside is used.
    if (std::fabs(da - db) <= 1e-12 * (1.0 + std::fabs(da))) {
        double s0 = 0.0, s1 = 1.0;
        clipSegmentToBox(a, b, f.half, s0, s1);
        deepest = pointOnSegment(a, b, 0.5 * (s0 + s1));
    }
    DVec3 nw = f.worldNormal(n);
    return {-depth - radius, nw, f.toWorldPoint(deepest) - nw * radius};
}

DContact roundBox(const RoundShape& r, const BoxShape& box) {
    BoxFrame f(box);
    DVec3 a = f.toLocalPoint(r.a), b = f.toLocalPoint(r.b);
    SegmentBoxClosest c = closestSegmentLocalBox(a, b, f.half);
    double d = std::sqrt(c.distSq);
    if (c.intersects || !(d > 0.0)) return coreInsideBox(a, b, r.radius, f);
    DVec3 n = f.worldNormal((c.segPoint - c.boxPoint) / d);
    return {d - r.radius, n, f.toWorldPoint(c.segPoint) - n * r.radius};
}

// B's faces are tried before A's; a normal close to neither is returned unchanged.
DVec3 snappedToFaces(DVec3 n, const BoxFrame& b, const BoxFrame& a) {
    DVec3 onB = b.worldNormal(b.toLocalDir(n));
    if (BoxFrame::isFaceNormal(b.toLocalDir(n))) return onB;
    if (BoxFrame::isFaceNormal(a.toLocalDir(n))) return a.worldNormal(a.toLocalDir(n));
    return n;
}

// Middle of A's vertices that reach deepest along -n: a point on A's surface.
DVec3 deepestPoint(const BoxFrame& a, DVec3 n) {
    double lowest = std::numeric_limits<double>::infinity();
    for (int c = 0; c < 8; ++c) lowest = std::fmin(lowest, dot(a.toWorldPoint(boxCorner(a.half, c)), n));
    // Grows with the coordinates, so that vertices level up to rounding all count: a flat face
    // contributes four, whose average is its centre, and a level edge two.
    double tolerance = 1e-9 * (1.0 + std::fabs(lowest));
    DVec3 sum;
    int count = 0;
    for (int c = 0; c < 8; ++c) {
        DVec3 v = a.toWorldPoint(boxCorner(a.half, c));
        if (dot(v, n) <= lowest + tolerance) {
            sum = sum + v;
            ++count;
        }
    }
    return sum / count;
}

DContact boxBox(const BoxShape& boxA, const BoxShape& boxB) {
    BoxFrame a(boxA), b(boxB);
    if (!boxesOverlap(a, b)) {
        DVec3 onA, onB;
        double d = std::sqrt(boxBoxDistanceSq(a, b, onA, onB));
        DVec3 n = snappedToFaces((onA - onB) / d, b, a);
        return {d, n, onA};
    }
    DVec3 axes[15];
    boxBoxAxes(a, b, axes);
    double depth = std::numeric_limits<double>::infinity();
    DVec3 n;
    for (const DVec3& l : axes) {
        if (!(lengthSq(l) > 0.0)) continue;
        double overlap = -boxAxisGap(a, b, l);
        if (overlap < depth) {
            depth = overlap;
            n = l / length(l);
        }
    }
    // A separating axis has no sign of its own. It is turned to point from B toward A, which
    // deepestPoint() relies on to search the side of A that faces B.
    if (dot(a.center - b.center, n) < 0.0) n = -n;
    return {-depth, n, deepestPoint(a, n)};
}

DContact contactOf(const Shape& a, const Shape& b) {
    auto* boxA = std::get_if<BoxShape>(&a);
    auto* boxB = std::get_if<BoxShape>(&b);
    if (boxA && boxB) return boxBox(*boxA, *boxB);
    if (boxB) return roundBox(roundOf(a), *boxB);
    if (boxA) return flipped(roundBox(roundOf(b), *boxA));
    return roundRound(roundOf(a), roundOf(b));
}

}  // namespace

std::optional<ShapeContact> contact(const Shape& a, const Shape& b, float maxSeparation) {
    if (!isFinite(a) || !isFinite(b) || !std::isfinite(maxSeparation)) return std::nullopt;
    DContact c = contactOf(a, b);
    // The negated test also rejects a NaN separation.
    if (!(c.separation <= maxSeparation)) return std::nullopt;
    return ShapeContact{static_cast<float>(c.separation), c.normal.toFloat(), c.point.toFloat()};
}

}  // namespace qm
