/*
 * Tells whether two shapes overlap and how far apart they are, by reducing each pair to a squared
 * core distance and a combined radius. gapOf chooses the reduction from the shape types, and both
 * public functions read the same result after turning away non-finite shapes.
 */
#include "engine/physics/geometry/proximity.h"

#include <algorithm>
#include <limits>

#include "engine/physics/geometry/detail/segment_queries.h"
#include "engine/physics/geometry/detail/shape_pairs.h"

namespace qm {

namespace {

using namespace detail;

// Each pair as squared core distance and the radius to subtract, so that overlap tests
// compare squares and never take a root.
struct CoreGap {
    double distSq;
    double radius;
};

CoreGap coreGap(const RoundShape& a, const RoundShape& b) {
    return {closestSegmentSegment(a.a, a.b, b.a, b.b).distSq, a.radius + b.radius};
}

CoreGap coreGap(const RoundShape& a, const BoxShape& box) {
    BoxFrame f(box);
    return {closestSegmentLocalBox(f.toLocalPoint(a.a), f.toLocalPoint(a.b), f.half).distSq, a.radius};
}

CoreGap coreGap(const BoxShape& a, const BoxShape& b) {
    BoxFrame fa(a), fb(b);
    // Settled first because boxBoxDistanceSq expects boxes that are apart.
    if (boxesOverlap(fa, fb)) return {0.0, 0.0};
    DVec3 pa, pb;
    return {boxBoxDistanceSq(fa, fb, pa, pb), 0.0};
}

CoreGap gapOf(const Shape& a, const Shape& b) {
    if (auto* boxA = std::get_if<BoxShape>(&a)) {
        if (auto* boxB = std::get_if<BoxShape>(&b)) return coreGap(*boxA, *boxB);
    }
    // Two boxes have already returned, so at most one shape is a box from here on and roundOf is
    // never given one.
    if (auto* boxB = std::get_if<BoxShape>(&b)) return coreGap(roundOf(a), *boxB);
    if (auto* boxA = std::get_if<BoxShape>(&a)) return coreGap(roundOf(b), *boxA);
    return coreGap(roundOf(a), roundOf(b));
}

}  // namespace

bool overlaps(const Shape& a, const Shape& b) {
    if (!isFinite(a) || !isFinite(b)) return false;
    CoreGap g = gapOf(a, b);
    return g.distSq <= g.radius * g.radius;
}

float distance(const Shape& a, const Shape& b) {
    if (!isFinite(a) || !isFinite(b)) return std::numeric_limits<float>::infinity();
    CoreGap g = gapOf(a, b);
    // Cores 3 apart with radii summing to 5 give -2, which the clamp turns into 0.
    return static_cast<float>(std::max(0.0, std::sqrt(g.distSq) - g.radius));
}

}  // namespace qm
