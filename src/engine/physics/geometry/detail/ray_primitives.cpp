#include "engine/physics/geometry/detail/ray_primitives.h"

#include <algorithm>

#include "engine/physics/geometry/detail/segment_queries.h"

namespace qm::detail {

namespace {

// Smaller root of a t^2 + 2 b t + c = 0 for an origin outside (c > 0) moving inward
// (b < 0), in the form that does not cancel when the origin is close to the surface.
double entryRoot(double a, double b, double c) {
    if (!(c > 0.0) || !(b < 0.0)) return kMiss;
    double disc = b * b - a * c;
    if (disc < 0.0) return kMiss;
    return c / (-b + std::sqrt(disc));
}

bool insideClosedBox(DVec3 p, DVec3 half) {
    return std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z;
}

// Entry point into the grown box: which sides of the unrounded box it lies beyond.
struct Region {
    int outside = 0;  // number of axes beyond the box
    int inside = -1;  // an axis within the box's range
    DVec3 side;       // -1, 0 or +1 per axis
};

Region regionOf(DVec3 p, DVec3 half) {
    Region r;
    for (int k = 0; k < 3; ++k) {
        if (p[k] > half[k] || p[k] < -half[k]) {
            r.side[k] = p[k] > 0.0 ? 1.0 : -1.0;
            ++r.outside;
        } else {
            r.inside = k;
        }
    }
    return r;
}

}  // namespace

double raySphere(DVec3 o, DVec3 d, DVec3 center, double radius) {
    DVec3 m = o - center;
    return entryRoot(dot(d, d), dot(m, d), dot(m, m) - radius * radius);
}

double rayCylinderSide(DVec3 o, DVec3 d, DVec3 p0, DVec3 p1, double radius) {
    DVec3 w = p1 - p0;
    double len2 = dot(w, w);
    if (!(len2 > 0.0)) return kMiss;
    DVec3 m = o - p0;
    double md = dot(m, w), nd = dot(d, w);
    DVec3 mp = m - w * (md / len2);
    DVec3 dp = d - w * (nd / len2);
    double t = entryRoot(dot(dp, dp), dot(mp, dp), dot(mp, mp) - radius * radius);
    if (t == kMiss) return kMiss;
    double along = (md + nd * t) / len2;
    return along >= 0.0 && along <= 1.0 ? t : kMiss;
}

double rayCapsule(DVec3 o, DVec3 d, DVec3 p0, DVec3 p1, double radius) {
    double t = raySphere(o, d, p0, radius);
    t = std::min(t, raySphere(o, d, p1, radius));
    return std::min(t, rayCylinderSide(o, d, p0, p1, radius));
}

bool raySlabs(DVec3 o, DVec3 d, DVec3 lo, DVec3 hi, double maxT, double& tEnter, double& tExit) {
    tEnter = 0.0;
    tExit = maxT;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0) {
            if (o[k] < lo[k] || o[k] > hi[k]) return false;
            continue;
        }
        double t1 = (lo[k] - o[k]) / d[k];
        double t2 = (hi[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) tEnter = t1;
        if (t2 < tExit) tExit = t2;
        if (!(tEnter <= tExit)) return false;
    }
    return true;
}

bool rayBox(DVec3 o, DVec3 d, DVec3 half, double maxT, LocalBoxHit& hit) {
    if (insideClosedBox(o, half)) return false;
    double tEnter = -kMiss, tExit = kMiss;
    int enterAxis = -1;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0) {
            if (std::fabs(o[k]) > half[k]) return false;
            continue;
        }
        double t1 = (-half[k] - o[k]) / d[k];
        double t2 = (half[k] - o[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = k;
        }
        tExit = std::min(tExit, t2);
    }
    if (enterAxis < 0 || !(tEnter <= tExit) || !(tEnter >= 0.0) || !(tEnter <= maxT)) return false;
    int k = enterAxis;
    double sign = d[k] < 0.0 ? 1.0 : -1.0;
    DVec3 n, q = o + d * tEnter;
    n[k] = sign;
    for (int i = 0; i < 3; ++i) q[i] = clampd(q[i], -half[i], half[i]);
    q[k] = sign * half[k];
    hit = {tEnter, n, q, BoxFeature::Face, k, sign};
    return true;
}

bool rayRoundedBox(DVec3 o, DVec3 d, DVec3 half, double radius, double maxT, LocalBoxHit& hit) {
    // Where the ray enters the box grown by the radius decides what it can meet: beyond
    // one face, that face; beyond two, the capsule around their common edge; beyond
    // three, the three edge capsules around that corner.
    DVec3 grown{half.x + radius, half.y + radius, half.z + radius};
    double tEnter, tExit;
    if (!raySlabs(o, d, -grown, grown, maxT, tEnter, tExit)) return false;
    DVec3 p = o + d * tEnter;
    Region region = regionOf(p, half);
    if (region.outside == 0) return false;  // the origin is inside the box
    if (region.outside == 1) {
        int k = region.side.x != 0.0 ? 0 : (region.side.y != 0.0 ? 1 : 2);
        DVec3 n, q = p;
        n[k] = region.side[k];
        q[k] = region.side[k] * half[k];
        hit = {tEnter, n, q, BoxFeature::Face, k, region.side[k]};
        return true;
    }
    DVec3 corner{region.side.x * half.x, region.side.y * half.y, region.side.z * half.z};
    double best = kMiss;
    DVec3 from, to;
    for (int k = 0; k < 3; ++k) {
        if (region.outside == 2 && k != region.inside) continue;
        DVec3 a = corner, b = corner;
        if (region.outside == 2) {
            a[k] = -half[k];
            b[k] = half[k];
        } else {
            b[k] = -corner[k];
        }
        double t = rayCapsule(o, d, a, b, radius);
        if (t < best) {
            best = t;
            from = a;
            to = b;
        }
    }
    if (!(best <= maxT)) return false;
    DVec3 at = o + d * best;
    double s = closestParamOnSegment(at, from, to);
    DVec3 q = pointOnSegment(from, to, s);
    BoxFeature feature = s > 0.0 && s < 1.0 ? BoxFeature::Edge : BoxFeature::Corner;
    hit = {best, normalizedOrZero(at - q), q, feature, 0, 1.0};
    return true;
}

}  // namespace qm::detail
