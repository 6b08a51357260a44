#pragma once

#include <functional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"

namespace qm {

class World;

// World-space debug lines anyone may add: collider outlines, cast rays, paths. They show
// while the shapes view is on (F2) and last `seconds` of real time (0: this frame only).
class DebugDraw final : public EngineSystem {
public:
    struct Line {
        Vec3 a;
        Vec3 b;
        Color color;
        float until;
    };

    static DebugDraw& of(World& world);
    explicit DebugDraw(World& world) : world_(world) {}

    void line(Vec3 a, Vec3 b, Color color = Color::white(), float seconds = 0.0f);
    void ray(Vec3 origin, Vec3 direction, Color color = Color::white(), float seconds = 0.0f);
    // An axis-aligned rectangle in the plane z = center.z.
    void rect(Vec3 center, Vec3 halfSize, Color color = Color::white(), float seconds = 0.0f);
    void circle(Vec3 center, float radius, Color color = Color::white(), float seconds = 0.0f, int segments = 24);

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const std::vector<Line>& lines() const { return lines_; }
    // Drops lines whose time is up; the renderer calls it when a frame ends.
    void expire(float now);
    // Called just before the lines are drawn while the view is on, to add this frame's
    // outlines (colliders) at their current poses.
    void addSource(std::function<void(DebugDraw&)> source) { sources_.push_back(std::move(source)); }
    void runSources();

private:
    World& world_;
    std::vector<Line> lines_;
    std::vector<std::function<void(DebugDraw&)>> sources_;
    bool visible_ = false;
};

}  // namespace qm
