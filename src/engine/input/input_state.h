#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "engine/math/vec2.h"

namespace qm {

// Raw per-frame input values fed by devices or by a headless input script: named axes,
// named buttons with down/up edges for the current frame, and the on-screen joystick's
// vector. Edges are cleared at the start of every frame, before new events arrive.
class InputState final : public EngineSystem {
public:
    void setAxis(const std::string& name, float value) { axes_[name] = value; }
    float axis(std::string_view name) const;

    void setButton(const std::string& name, bool down);
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;  // went down this frame
    bool buttonUp(std::string_view name) const;    // went up this frame

    void setJoystick(Vec2 v) { joystick_ = v; }
    Vec2 joystick() const { return joystick_; }

    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }

    // Edges last one frame: they are forgotten when the frame ends, so events applied at
    // the start of the next frame (scripts, devices) start clean.
    void frameEnd(World& world) override;
    void clearEdges();

private:
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
    Vec2 joystick_{};
};

}  // namespace qm
