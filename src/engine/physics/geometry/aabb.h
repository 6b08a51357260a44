#pragma once

#include "engine/math/vec3.h"

namespace qm {

// Axis-aligned bounding box, closed on all sides: boxes that only touch overlap.
struct Aabb {
    Vec3 min;
    Vec3 max;

    constexpr Aabb() = default;
    constexpr Aabb(Vec3 min_, Vec3 max_) : min(min_), max(max_) {}

    static constexpr Aabb fromCenterHalfExtents(Vec3 center, Vec3 half) { return {center - half, center + half}; }
    static constexpr Aabb merged(const Aabb& a, const Aabb& b) {
        return {Vec3::min(a.min, b.min), Vec3::max(a.max, b.max)};
    }

    constexpr Vec3 center() const { return (min + max) * 0.5f; }
    constexpr Vec3 halfExtents() const { return (max - min) * 0.5f; }
    // Half the surface area; the tree only compares areas, so the factor 2 is dropped.
    constexpr float halfArea() const {
        Vec3 d = max - min;
        return d.x * d.y + d.y * d.z + d.z * d.x;
    }
    constexpr bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
               o.min.z <= max.z;
    }
    constexpr bool contains(const Aabb& o) const {
        return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x && o.max.y <= max.y &&
               o.max.z <= max.z;
    }
    constexpr bool contains(Vec3 p) const {
        return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z && p.z <= max.z;
    }
    constexpr Aabb expanded(float margin) const {
        return {min - Vec3{margin, margin, margin}, max + Vec3{margin, margin, margin}};
    }
    // Finite and not inverted.
    bool isValid() const;
    constexpr bool operator==(const Aabb&) const = default;
};

}  // namespace qm
