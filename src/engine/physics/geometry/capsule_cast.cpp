#include "engine/physics/geometry/capsule_cast.h"

#include <algorithm>

#include "engine/physics/geometry/detail/box_frame.h"
#include "engine/physics/geometry/detail/cast_input.h"
#include "engine/physics/geometry/detail/cast_results.h"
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

// The capsule's bounding box in the box frame, as centre and half size (radius
// included), and the cast's inverse direction for quick slab tests.
struct SweptBounds {
    DVec3 center;
    DVec3 reach;
    DVec3 dir;
    DVec3 inv;
    double maxT;

    SweptBounds(DVec3 a, DVec3 b, double r, DVec3 d, double maxT_) : dir(d), maxT(maxT_) {
        DVec3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        DVec3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        center = (lo + hi) * 0.5;
        reach = (hi - lo) * 0.5 + DVec3{r, r, r};
        inv = {1.0 / d.x, 1.0 / d.y, 1.0 / d.z};
    }
    // Whether the swept bounds meet the box [lo, hi]: a cheap filter for each feature.
    bool reaches(DVec3 lo, DVec3 hi) const {
        double tEnter = 0.0, tExit = maxT;
        return slab(lo.x - reach.x, hi.x + reach.x, center.x, dir.x, inv.x, tEnter, tExit) &&
               slab(lo.y - reach.y, hi.y + reach.y, center.y, dir.y, inv.y, tEnter, tExit) &&
               slab(lo.z - reach.z, hi.z + reach.z, center.z, dir.z, inv.z, tEnter, tExit);
    }

private:
    static bool slab(double lo, double hi, double o, double d, double invD, double& tEnter, double& tExit) {
        if (d == 0.0) return o >= lo && o <= hi;
        double t1 = (lo - o) * invD, t2 = (hi - o) * invD;
        tEnter = std::max(tEnter, std::min(t1, t2));
        tExit = std::min(tExit, std::max(t1, t2));
        return tEnter <= tExit;
    }
};

// Already touching: a cheap box-against-box filter, then the exact distance.
bool touchesAtStart(DVec3 a, DVec3 b, double r, DVec3 half) {
    for (int k = 0; k < 3; ++k) {
        if (std::min(a[k], b[k]) - r > half[k] || std::max(a[k], b[k]) + r < -half[k]) return false;
    }
    return closestSegmentLocalBox(a, b, half).distSq <= r * r;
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

// The capsule's side meets a box edge. Only edges of faces turned toward the motion
// can be met first, and only those the swept bounds reach.
void sideEdgeContacts(DVec3 a, DVec3 b, const SweptBounds& sweep, double r, DVec3 half, BoxContact& best) {
    DVec3 d = sweep.dir;
    for (int e = 0; e < 12; ++e) {
        DVec3 p, q;
        boxEdge(half, e, p, q);
        int k = e / 4, i = (k + 1) % 3, j = (k + 2) % 3;
        double si = (e & 1) ? 1.0 : -1.0, sj = (e & 2) ? 1.0 : -1.0;  // sides, also for flat boxes
        if (si * d[i] >= 0.0 && sj * d[j] >= 0.0) continue;
        DVec3 lo{std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)};
        DVec3 hi{std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)};
        if (!sweep.reaches(lo, hi)) continue;
        InteriorApproach ia;
        if (!interiorApproach(a, b, d, p, q, r, sweep.maxT, ia)) continue;
        offer(best, {ia.t, ia.normal, p + (q - p) * ia.u, BoxFrame::isFaceNormal(ia.normal)});
    }
}

// The capsule's side meets a box corner: the corner, cast backwards, enters the capsule.
void sideCornerContacts(DVec3 a, DVec3 b, const SweptBounds& sweep, double r, DVec3 half, BoxContact& best) {
    DVec3 d = sweep.dir;
    for (int c = 0; c < 8; ++c) {
        DVec3 v = boxCorner(half, c);
        bool facing = ((c & 1) ? d.x : -d.x) < 0.0 || ((c & 2) ? d.y : -d.y) < 0.0 || ((c & 4) ? d.z : -d.z) < 0.0;
        if (!facing) continue;
        if (!sweep.reaches(v, v)) continue;
        double t = rayCapsule(v, -d, a, b, r);
        if (!(t <= sweep.maxT)) continue;
        DVec3 a1 = a + d * t, b1 = b + d * t;
        DVec3 n = normalizedOrZero(pointOnSegment(a1, b1, closestParamOnSegment(v, a1, b1)) - v);
        offer(best, {t, n, v, BoxFrame::isFaceNormal(n)});
    }
}

std::optional<ShapeHit> cast(const CapsuleCaster& k, const BoxShape& box) {
    BoxFrame f(box);
    DVec3 a = f.toLocalPoint(k.a), b = f.toLocalPoint(k.b), d = f.toLocalDir(k.dir);
    double r = k.radius;
    if (touchesAtStart(a, b, r, f.half)) {
        return startHit(f.toWorldPoint(closestSegmentLocalBox(a, b, f.half).boxPoint), k.dir);
    }
    SweptBounds sweep(a, b, r, d, k.maxT);
    if (!sweep.reaches(-f.half, f.half)) return std::nullopt;
    BoxContact best;
    endBallContacts(a, b, d, r, f.half, k.maxT, best);
    sideEdgeContacts(a, b, sweep, r, f.half, best);
    sideCornerContacts(a, b, sweep, r, f.half, best);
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
