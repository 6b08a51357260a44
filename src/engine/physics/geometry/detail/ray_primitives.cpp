#include "engine/physics/geometry/detail/ray_primitives.h"

#include <algorithm>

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

void tryFaces(DVec3 o, DVec3 d, DVec3 half, double r, LocalBoxHit& best) {
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0) continue;
        double sign = d[k] < 0.0 ? 1.0 : -1.0;  // only the face turned toward the ray
        double plane = half[k] + r;
        if (!(sign * o[k] > plane)) continue;
        double t = (sign * plane - o[k]) / d[k];
        if (!(t < best.t)) continue;
        DVec3 p = o + d * t;
        int i = (k + 1) % 3, j = (k + 2) % 3;
        if (std::fabs(p[i]) > half[i] || std::fabs(p[j]) > half[j]) continue;
        DVec3 n;
        n[k] = sign;
        DVec3 q = p;
        q[k] = sign * half[k];
        best = {t, n, q, BoxFeature::Face, k, sign};
    }
}

void tryEdges(DVec3 o, DVec3 d, DVec3 half, double r, LocalBoxHit& best) {
    for (int k = 0; k < 3; ++k) {
        int i = (k + 1) % 3, j = (k + 2) % 3;
        double a = d[i] * d[i] + d[j] * d[j];
        for (int e = 0; e < 4; ++e) {
            double ci = (e & 1) ? half[i] : -half[i];
            double cj = (e & 2) ? half[j] : -half[j];
            double mi = o[i] - ci, mj = o[j] - cj;
            double t = entryRoot(a, mi * d[i] + mj * d[j], mi * mi + mj * mj - r * r);
            if (!(t < best.t)) continue;
            double pk = o[k] + d[k] * t;
            if (std::fabs(pk) > half[k]) continue;
            DVec3 n, q;
            n[i] = mi + d[i] * t;
            n[j] = mj + d[j] * t;
            q[i] = ci;
            q[j] = cj;
            q[k] = pk;
            best = {t, normalizedOrZero(n), q, BoxFeature::Edge, 0, 1.0};
        }
    }
}

void tryCorners(DVec3 o, DVec3 d, DVec3 half, double r, LocalBoxHit& best) {
    for (int c = 0; c < 8; ++c) {
        DVec3 q{(c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z};
        double t = raySphere(o, d, q, r);
        if (!(t < best.t)) continue;
        best = {t, normalizedOrZero(o + d * t - q), q, BoxFeature::Corner, 0, 1.0};
    }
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
    DVec3 grown{half.x + radius, half.y + radius, half.z + radius};
    double tEnter, tExit;
    if (!raySlabs(o, d, -grown, grown, maxT, tEnter, tExit)) return false;
    LocalBoxHit best;
    tryFaces(o, d, half, radius, best);
    tryEdges(o, d, half, radius, best);
    tryCorners(o, d, half, radius, best);
    if (!(best.t <= maxT)) return false;
    hit = best;
    return true;
}

}  // namespace qm::detail
