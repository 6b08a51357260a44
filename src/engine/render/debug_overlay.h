#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"

namespace qm {

class World;

// The debug overlay: F1 shows frame time, physics time, object and collider counts, the
// renderer's figures and every section that code added (the game shows its running
// ability, sprite state, contacts and the joystick vector there); F2 shows collider
// outlines and the lines of DebugDraw (cast rays).
class DebugOverlay final : public EngineSystem {
public:
    static DebugOverlay& of(World& world);
    explicit DebugOverlay(World& world);

    // `draw` runs inside the overlay window each frame it shows; it may call ImGui directly
    // or use Gui. Returns an id for removeSection.
    int addSection(std::string name, std::function<void()> draw);
    void removeSection(int id);

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    void toggle() { visible_ = !visible_; }
    bool shapesVisible() const;
    void toggleShapes();

    // Frame and physics time in milliseconds, smoothed over the last frames.
    double frameMilliseconds() const { return frameMs_; }
    double physicsMilliseconds() const { return physicsMs_; }

    void frameBegin(World& world) override;
    void afterPhysicsStep(World& world) override;
    void frameEnd(World& world) override;
    // Draws the window; the GUI layer calls it inside its pass.
    void draw(World& world);

private:
    using Clock = std::chrono::steady_clock;
    struct Section {
        int id;
        std::string name;
        std::function<void()> draw;
    };
    void addColliderOutlines(class DebugDraw& draw);

    World& world_;
    std::vector<Section> sections_;
    int nextId_ = 1;
    bool visible_ = false;
    Clock::time_point mark_{};
    double physicsAccum_ = 0.0;
    double frameMs_ = 0.0;
    double physicsMs_ = 0.0;
    int stepsThisFrame_ = 0;
    int stepsLastFrame_ = 0;
};

}  // namespace qm
