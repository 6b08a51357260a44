#pragma once

namespace qm {

class World;

// A subsystem of the world (physics, rendering, audio, input) hooked into the frame.
// Hooks run in this order each frame: frameBegin; per physics step: physicsStage then
// afterPhysicsStep; then render, gui and frameEnd.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // The world took the system (World::addSystem).
    virtual void attached(World& /*world*/) {}
    virtual void frameBegin(World& /*world*/) {}
    // After every component's physicsStep of a step: move bodies, dispatch events.
    virtual void physicsStage(World& /*world*/) {}
    virtual void afterPhysicsStep(World& /*world*/) {}
    virtual void render(World& /*world*/) {}
    virtual void gui(World& /*world*/) {}
    virtual void frameEnd(World& /*world*/) {}
};

}  // namespace qm
