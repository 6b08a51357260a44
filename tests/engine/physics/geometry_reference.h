#pragma once

// Brute-force references for the exact geometry. Everything reduces to the distance of
// one point to a target, written independently of the code under test, then convex
// minimisation (golden section) over the caster's core and over time, and bisection
// for the first moment of contact.

#include <algorithm>
#include <cmath>
#include <random>
#include <variant>

#include "engine/physics/geometry/shape.h"

namespace qm::reference {

struct P3 {
    double x = 0, y = 0, z = 0;
    P3() = default;
    P3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit P3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    P3 operator+(P3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    P3 operator-(P3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    P3 operator*(double s) const { return {x * s, y * s, z * s}; }
};
inline double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double len(P3 a) { return std::sqrt(dot(a, a)); }
inline P3 unit(P3 a) { return a * (1.0 / len(a)); }

// Rotates v by the inverse of the (normalised) quaternion: world to box frame.
inline P3 unrotate(const Quat& q, P3 v) {
    double n = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    P3 u{-q.x / n, -q.y / n, -q.z / n};
    double w = q.w / n;
    P3 t = cross(u, v) * 2.0;
    return v + t * w + cross(u, t);
}

inline P3 toBoxFrame(const BoxShape& b, P3 p) { return unrotate(b.rotation, p - P3(b.center)); }

// Signed distance for boxes (negative inside), unsigned-outside for the others'
// cores; all convex in p, which the minimisations rely on.
inline double boxSignedDistance(const BoxShape& b, P3 p) {
    P3 l = toBoxFrame(b, p);
    double h[3] = {std::fabs(b.halfExtents.x), std::fabs(b.halfExtents.y), std::fabs(b.halfExtents.z)};
    double q[3] = {std::fabs(l.x) - h[0], std::fabs(l.y) - h[1], std::fabs(l.z) - h[2]};
    double outside = std::sqrt(std::pow(std::max(q[0], 0.0), 2) + std::pow(std::max(q[1], 0.0), 2) +
                               std::pow(std::max(q[2], 0.0), 2));
    return outside > 0.0 ? outside : std::max({q[0], q[1], q[2]});
}

inline double segmentPointDistance(P3 a, P3 b, P3 p) {
    P3 w = b - a;
    double ww = dot(w, w);
    double s = ww > 0 ? std::clamp(dot(p - a, w) / ww, 0.0, 1.0) : 0.0;
    return len(p - (a + w * s));
}

inline double signedDistance(const Shape& s, P3 p) {
    if (auto* b = std::get_if<BoxShape>(&s)) return boxSignedDistance(*b, p);
    if (auto* c = std::get_if<SphereShape>(&s)) return len(p - P3(c->center)) - std::fabs(c->radius);
    auto& k = std::get<CapsuleShape>(s);
    return segmentPointDistance(P3(k.p0), P3(k.p1), p) - std::fabs(k.radius);
}

// Minimum of a convex function on [lo, hi] by golden section; returns the argument.
template <typename F>
double goldenMin(F f, double lo, double hi, int iterations) {
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double a = lo, b = hi;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = f(c), fd = f(d);
    for (int i = 0; i < iterations; ++i) {
        if (fc <= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            fd = f(d);
        }
    }
    double best = 0.5 * (a + b);
    if (f(lo) <= f(best)) best = lo;
    if (f(hi) < f(best)) best = hi;
    return best;
}

// A caster: a core segment (a == b for a point or ball) with a radius.
struct Caster {
    P3 a, b;
    double radius = 0;
};

// Gap between the caster, shifted by `offset`, and the target (<= 0: touching/overlap).
inline double gap(const Caster& c, P3 offset, const Shape& target) {
    auto at = [&](double s) { return signedDistance(target, c.a + (c.b - c.a) * s + offset); };
    double s = len(c.b - c.a) > 0 ? goldenMin(at, 0.0, 1.0, 60) : 0.0;
    return at(s) - c.radius;
}

struct CastResult {
    bool hit = false;
    bool initial = false;
    double distance = 0;
    double minGap = 0;  // smallest gap along the path: near 0 means a grazing pass
};

inline CastResult cast(const Caster& c, P3 dir, double maxDistance, const Shape& target) {
    auto h = [&](double t) { return gap(c, dir * t, target); };
    CastResult r;
    if (h(0.0) <= 0.0) {
        r.hit = r.initial = true;
        return r;
    }
    double tMin = goldenMin(h, 0.0, maxDistance, 70);
    r.minGap = h(tMin);
    if (r.minGap > 0.0) return r;
    double lo = 0.0, hi = tMin;
    for (int i = 0; i < 70; ++i) {
        double mid = 0.5 * (lo + hi);
        (h(mid) <= 0.0 ? hi : lo) = mid;
    }
    r.hit = true;
    r.distance = hi;
    return r;
}

// Random shapes and casters for the oracle tests, in three kinds of scene:
// Free: anything turned any way in 3D.
// Flat: the side-view game's configurations: boxes turned about z only (often not at
//   all), upright capsules, motion in the xy plane, often straight along an axis.
// Grid: Flat with every coordinate and size on a quarter-unit grid and boxes unturned,
//   so that faces line up, edges are parallel and contacts tie exactly.
enum class Scene { Free, Flat, Grid };

class ShapeFactory {
public:
    explicit ShapeFactory(unsigned seed) : m_rng(seed) {}

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // A length or coordinate, snapped to the quarter grid in grid scenes.
    float value(double lo, double hi, Scene scene) {
        double v = uniform(lo, hi);
        return float(scene == Scene::Grid ? std::round(v * 4.0) / 4.0 : v);
    }

    Vec3 point(double extent, Scene scene) {
        return {value(-extent, extent, scene), value(-extent, extent, scene),
                scene != Scene::Free ? 0.0f : value(-extent, extent, scene)};
    }
    Vec3 direction(Scene scene) {
        if (scene != Scene::Free && pick(3) == 0) {
            const Vec3 axes[] = {Vec3::up(), Vec3::down(), Vec3::left(), Vec3::right()};
            return axes[pick(4)];
        }
        for (;;) {
            Vec3 v = point(1.0, scene == Scene::Free ? Scene::Free : Scene::Flat);
            if (v.length() > 0.2f) return v.normalized();
        }
    }
    Quat rotation(Scene scene) {
        if (scene == Scene::Grid) return Quat::identity();
        if (scene == Scene::Flat) {
            return pick(3) == 0 ? Quat::identity() : Quat::angleAxis(float(uniform(0, 360)), Vec3::forward());
        }
        return Quat::angleAxis(float(uniform(0, 360)), direction(Scene::Free));
    }
    BoxShape box(Scene scene) {
        return {point(2.0, scene), rotation(scene),
                {value(0.25, 2.0, scene), value(0.25, 2.0, scene), value(0.25, 2.0, scene)}};
    }
    SphereShape sphere(Scene scene) { return {point(2.0, scene), value(0.25, 1.5, scene)}; }
    CapsuleShape capsule(Scene scene) {
        Vec3 c = point(2.0, scene);
        Vec3 half = (scene != Scene::Free ? Vec3::up() : direction(Scene::Free)) * value(0.0, 1.2, scene);
        return {c - half, c + half, value(0.25, 1.0, scene)};
    }
    Shape target(int kind, Scene scene) {
        if (kind == 0) return box(scene);
        if (kind == 1) return sphere(scene);
        return capsule(scene);
    }

private:
    std::mt19937 m_rng;
};

inline P3 centerOf(const Shape& s) {
    if (auto* b = std::get_if<BoxShape>(&s)) return P3(b->center);
    if (auto* c = std::get_if<SphereShape>(&s)) return P3(c->center);
    auto& k = std::get<CapsuleShape>(s);
    return (P3(k.p0) + P3(k.p1)) * 0.5;
}

}  // namespace qm::reference
