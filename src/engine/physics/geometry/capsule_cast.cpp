#include "engine/physics/geometry/capsule_cast.h"

#include <algorithm>

#include "engine/physics/geometry/detail/box_frame.h"
#include "engine/physics/geometry/detail/cast_input.h"
#include "engine/physics/geometry/detail/ray_primitives.h"
#include "engine/physics/geometry/detail/segment_queries.h"
#include "engine/physics/geometry/detail/segment_sweep.h"

namespace qm {

namespace {

using namespace detail;

struct CapsuleCaster {
    DVec3 a;
    DVec3 b;
    double radius;
    DVec3 dir;
    double maxT;
};

// One way the capsule can first touch a box; the earliest wins, a face on a tie.
struct BoxContact {
    double t = kMiss;
    DVec3 normal;    // box frame
    DVec3 boxPoint;  // box frame
    bool face = false;
};

void offer(BoxContact& best, const BoxContact& c) {
    double tie = 1e-12 * (1.0 + std::fabs(c.t));
    if (c.t < best.t - tie || (c.t <= best.t + tie && c.face && !best.face)) best = c;
}

ShapeHit startHit(DVec3 point, DVec3 dir) { return {0.0f, point.toFloat(), (-dir).toFloat(), true}; }

ShapeHit contactHit(double t, DVec3 point, DVec3 normal, DVec3 dir) {
    if (!(lengthSq(normal) > 0.0)) normal = -dir;  // zero radii met dead on
    return {static_cast<float>(t), point.toFloat(), normal.toFloat(), false};
}

DVec3 nearestOnBall(DVec3 c, double r, DVec3 p) {
    DVec3 off = p - c;
    double len = length(off);
    return len <= r ? p : c + off * (r / len);
}

// The capsule's bounding box swept along the cast misses the box: nothing to do.
bool sweptBoundsMiss(DVec3 a, DVec3 b, DVec3 d, double r, DVec3 half, double maxT) {
    DVec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    DVec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    DVec3 reach = (hi - lo) * 0.5 + DVec3{r, r, r} + half;
    double tEnter, tExit;
    return !raySlabs((lo + hi) * 0.5, d, -reach, reach, maxT, tEnter, tExit);
}

// An end ball meets the box (face, edge or corner).
void endBallContacts(DVec3 a, DVec3 b, DVec3 d, double r, DVec3 half, double maxT, BoxContact& best) {
    int ends = lengthSq(b - a) > 0.0 ? 2 : 1;
    for (int i = 0; i < ends; ++i) {
        LocalBoxHit h;
        DVec3 o = i == 0 ? a : b;
        bool hit = r > 0.0 ? rayRoundedBox(o, d, half, r, maxT, h) : rayBox(o, d, half, maxT, h);
        if (hit) offer(best, {h.t, h.normal, h.boxPoint, h.feature == BoxFeature::Face || BoxFrame::isFaceNormal(h.normal)});
    }
}

// The capsule's side meets a box edge.
void sideEdgeContacts(DVec3 a, DVec3 b, DVec3 d, double r, DVec3 half, double maxT, BoxContact& best) {
    for (int e = 0; e < 12; ++e) {
        DVec3 p, q;
        boxEdge(half, e, p, q);
        InteriorApproach ia;
        if (!interiorApproach(a, b, d, p, q, r, maxT, ia)) continue;
        offer(best, {ia.t, ia.normal, p + (q - p) * ia.u, BoxFrame::isFaceNormal(ia.normal)});
    }
}

// The capsule's side meets a box corner: the corner, cast backwards, enters the capsule.
void sideCornerContacts(DVec3 a, DVec3 b, DVec3 d, double r, DVec3 half, double maxT, BoxContact& best) {
    for (int c = 0; c < 8; ++c) {
        DVec3 v = boxCorner(half, c);
        double t = rayCapsule(v, -d, a, b, r);
        if (!(t <= maxT)) continue;
        DVec3 a1 = a + d * t, b1 = b + d * t;
        DVec3 n = normalizedOrZero(pointOnSegment(a1, b1, closestParamOnSegment(v, a1, b1)) - v);
        offer(best, {t, n, v, BoxFrame::isFaceNormal(n)});
    }
}

std::optional<ShapeHit> cast(const CapsuleCaster& k, const BoxShape& box) {
    BoxFrame f(box);
    DVec3 a = f.toLocalPoint(k.a), b = f.toLocalPoint(k.b), d = f.toLocalDir(k.dir);
    double r = k.radius;
    SegmentBoxClosest start = closestSegmentLocalBox(a, b, f.half);
    if (start.distSq <= r * r) return startHit(f.toWorldPoint(start.boxPoint), k.dir);
    if (sweptBoundsMiss(a, b, d, r, f.half, k.maxT)) return std::nullopt;
    BoxContact best;
    endBallContacts(a, b, d, r, f.half, k.maxT, best);
    sideEdgeContacts(a, b, d, r, f.half, k.maxT, best);
    sideCornerContacts(a, b, d, r, f.half, k.maxT, best);
    if (!(best.t <= k.maxT)) return std::nullopt;
    return contactHit(best.t, f.toWorldPoint(best.boxPoint), f.worldNormal(best.normal), k.dir);
}

std::optional<ShapeHit> cast(const CapsuleCaster& k, const SphereShape& sphere) {
    DVec3 c(sphere.center);
    double r = std::fabs(static_cast<double>(sphere.radius));
    double reach = r + k.radius;
    DVec3 core = pointOnSegment(k.a, k.b, closestParamOnSegment(c, k.a, k.b));
    if (lengthSq(core - c) <= reach * reach) return startHit(nearestOnBall(c, r, core), k.dir);
    // The sphere's centre cast backwards against the capsule grown by the sphere.
    double t = rayCapsule(c, -k.dir, k.a, k.b, reach);
    if (!(t <= k.maxT)) return std::nullopt;
    DVec3 a1 = k.a + k.dir * t, b1 = k.b + k.dir * t;
    DVec3 n = normalizedOrZero(pointOnSegment(a1, b1, closestParamOnSegment(c, a1, b1)) - c);
    return contactHit(t, c + n * r, n, k.dir);
}

std::optional<ShapeHit> cast(const CapsuleCaster& k, const CapsuleShape& capsule) {
    DVec3 p(capsule.p0), q(capsule.p1);
    double r = std::fabs(static_cast<double>(capsule.radius));
    double reach = r + k.radius;
    SegmentPair start = closestSegmentSegment(k.a, k.b, p, q);
    if (start.distSq <= reach * reach) return startHit(nearestOnBall(start.q, r, start.p), k.dir);
    // Ends of either core against the other core grown by both radii, then side on.
    double t = std::min(rayCapsule(k.a, k.dir, p, q, reach), rayCapsule(k.b, k.dir, p, q, reach));
    t = std::min(t, std::min(rayCapsule(p, -k.dir, k.a, k.b, reach), rayCapsule(q, -k.dir, k.a, k.b, reach)));
    InteriorApproach side;
    bool sideOn = interiorApproach(k.a, k.b, k.dir, p, q, reach, std::min(t, k.maxT), side) && side.t < t;
    if (sideOn) t = side.t;
    if (!(t <= k.maxT)) return std::nullopt;
    SegmentPair at = closestSegmentSegment(k.a + k.dir * t, k.b + k.dir * t, p, q);
    DVec3 n = normalizedOrZero(at.p - at.q);
    if (sideOn && !(lengthSq(n) > 0.0)) n = side.normal;
    return contactHit(t, at.q + n * r, n, k.dir);
}

}  // namespace

std::optional<ShapeHit> capsuleCast(const CapsuleShape& capsule, Vec3 direction, float maxDistance,
                                    const Shape& target) {
    CapsuleCaster k{DVec3(capsule.p0), DVec3(capsule.p1), std::fabs(static_cast<double>(capsule.radius)), {}, 0.0};
    if (!isFinite(capsule) || !isFinite(target) || !prepareCast(direction, maxDistance, k.dir, k.maxT)) {
        return std::nullopt;
    }
    return std::visit([&](const auto& s) { return cast(k, s); }, target);
}

}  // namespace qm
