/*
 * Collects timed world-space lines in one list per world. Shapes are broken into calls to line(),
 * which stamps an end time, and expire() removes what has run out.
 */
#include "engine/render/debug_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace qm {

DebugDraw& DebugDraw::of(World& world) {
    if (auto* d = world.system<DebugDraw>()) return *d;
    return world.addSystem(std::make_unique<DebugDraw>(world));
}

// Negative durations count as 0. Such a line goes at the first expire() whose time has reached the
// moment it was added.
void DebugDraw::line(Vec3 a, Vec3 b, Color color, float seconds) {
    lines_.push_back({a, b, color, world_.time().realtimeSinceStartup() + std::max(0.0f, seconds)});
}

void DebugDraw::ray(Vec3 origin, Vec3 direction, Color color, float seconds) {
    line(origin, origin + direction, color, seconds);
}

void DebugDraw::rect(Vec3 c, Vec3 h, Color color, float seconds) {
    Vec3 a{c.x - h.x, c.y - h.y, c.z}, b{c.x + h.x, c.y - h.y, c.z}, d{c.x + h.x, c.y + h.y, c.z}, e{c.x - h.x, c.y + h.y, c.z};
    line(a, b, color, seconds);
    line(b, d, color, seconds);
    line(d, e, color, seconds);
    line(e, a, color, seconds);
}

// Fewer than three segments would enclose nothing. The last segment ends at a full turn, which
// closes the loop in the xy plane.
void DebugDraw::circle(Vec3 center, float radius, Color color, float seconds, int segments) {
    segments = std::max(3, segments);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * mathf::kPi * i / segments;
        float a1 = 2.0f * mathf::kPi * (i + 1) / segments;
        line(center + Vec3{std::cos(a0), std::sin(a0), 0} * radius, center + Vec3{std::cos(a1), std::sin(a1), 0} * radius,
             color, seconds);
    }
}

void DebugDraw::expire(float now) {
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [now](const Line& l) { return l.until <= now; }),
                 lines_.end());
}

}  // namespace qm

namespace qm {

// Sources add their lines through the reference they get. They must not call addSource here, as
// that may reallocate the vector being walked.
void DebugDraw::runSources() {
    for (auto& source : sources_) source(*this);
}

}  // namespace qm
