#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"

namespace qm {

class FieldVisitor;
class InputMap;

// What the renderer draws for a joystick, in window pixels (origin top-left, y down).
struct JoystickView {
    Vec2 centre;
    Vec2 knob;
    float radius = 0.0f;
    bool visible = false;
    bool engaged = false;  // a finger or the mouse is dragging it
    Color color;
};

// The on-screen joystick: a circle in the lower left of the screen that a finger or a mouse
// drag moves. Once per frame, before the physics steps, it works out its vector and reports
// it to its callback, for as long as it is active and enabled:
//   1. a vector set by a headless input script, once one has been set;
//   2. otherwise, while dragged: the knob's offset from the centre over the radius
//      (x right, y up, length at most 1, zero inside the dead zone);
//   3. otherwise the movement axes of the input-mapping facility ("MoveRL", "MoveUD"), so
//      keyboard and gamepad steer whatever reads the joystick; length at most 1.
// With moveToGestureStartLocation a drag may start anywhere in the activation area and the
// circle jumps to where it started; without it the drag must start on the circle.
class OnScreenJoystick : public Component {
    QM_COMPONENT(OnScreenJoystick)

public:
    bool moveToGestureStartLocation = false;
    // Resting centre as a fraction of the screen from its lower-left corner.
    Vec2 homePosition{0.14f, 0.24f};
    float radiusFraction = 0.11f;  // of the screen height
    // Where a drag may start (with moveToGestureStartLocation): fractions from the lower left.
    Rect activationArea{0.0f, 0.0f, 0.5f, 0.7f};
    float deadZone = 0.1f;  // fraction of the radius
    std::string horizontalAxis = "MoveRL";
    std::string verticalAxis = "MoveUD";
    bool visible = true;
    Color color{1.0f, 1.0f, 1.0f, 0.85f};

    using MoveCallback = std::function<void(Vec2)>;

    // Back to rest: drops a drag in progress, centre home, vector zero.
    void init();
    // Replaces the callback; an empty one removes it.
    void setOnMove(MoveCallback callback) { onMove_ = std::move(callback); }
    Vec2 vector() const { return vector_; }
    bool engaged() const { return pointer_ != Pointer::None; }
    JoystickView view() const;

    // Called by the input-mapping facility once per frame.
    void sampleFrame(const InputMap& input);

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void activeChanged(bool active) override;

private:
    enum class Pointer { None, Touch, Mouse };

    Vec2 homeCentre(Vec2 screen) const;
    float radius(Vec2 screen) const;
    bool acceptsStart(Vec2 position, Vec2 screen) const;
    void tryStartDrag(const InputMap& input, Vec2 screen);
    void followDrag(const InputMap& input);
    Vec2 axesVector(const InputMap& input) const;

    MoveCallback onMove_;
    Pointer pointer_ = Pointer::None;
    std::int64_t touchId_ = 0;
    Vec2 centre_{};
    Vec2 knob_{};
    Vec2 screen_{1280.0f, 720.0f};
    Vec2 vector_{};
};

}  // namespace qm
