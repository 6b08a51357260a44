/*
 * Turns touch, mouse, script or axis input into one stick vector per frame. sampleFrame drives it:
 * it refreshes the screen size, tries to catch a new drag if none is running, follows the running
 * one, then picks the vector's source and calls the callback. pointer_ carries the drag from frame
 * to frame. Positions are pixels with y down while the vector has y up, so y changes sign at each
 * crossing.
 */
#include "engine/input/on_screen_joystick.h"

#include "engine/core/active_list.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"

namespace qm {

namespace {

// A drag that starts a little outside the drawn circle still catches it: fingers are wide.
constexpr float kGrabSlack = 1.25f;

// Shortens only what is longer than 1, so a partial push survives: (1, 1) becomes about (0.71,
// 0.71), while (0.3, 0) stays as it is.
Vec2 clampToUnit(Vec2 v) { return v.sqrLength() > 1.0f ? v.normalized() : v; }

}  // namespace

void OnScreenJoystick::visitFields(FieldVisitor& v) {
    v.field("moveToGestureStartLocation", moveToGestureStartLocation, "the circle jumps to where a drag starts");
    v.field("homePosition", homePosition, "resting centre, fraction of the screen from the lower left");
    v.field("radiusFraction", radiusFraction, "radius as a fraction of the screen height");
    v.field("activationArea", activationArea, "where a drag may start, fractions from the lower left");
    v.field("deadZone", deadZone, "fraction of the radius that reports zero");
    v.field("horizontalAxis", horizontalAxis, "input axis that feeds x without a drag");
    v.field("verticalAxis", verticalAxis, "input axis that feeds y without a drag");
    v.field("visible", visible);
    v.field("color", color);
}

void OnScreenJoystick::activeChanged(bool active) { ActiveList<OnScreenJoystick>::of(world()).set(*this, active); }

void OnScreenJoystick::onEnable() { InputMap::of(world()).addJoystick(*this); }

void OnScreenJoystick::onDisable() {
    InputMap::of(world()).removeJoystick(*this);
    // Drops any running drag, so enabling the component again does not resume with an old touch
    // id.
    init();
}

void OnScreenJoystick::init() {
    pointer_ = Pointer::None;
    centre_ = homeCentre(screen_);
    knob_ = centre_;
    vector_ = {};
}

Vec2 OnScreenJoystick::homeCentre(Vec2 screen) const {
    // The flip turns a height above the bottom edge into pixels from the top: the default home on
    // a 1280 by 720 screen is (179.2, 547.2).
    return {homePosition.x * screen.x, (1.0f - homePosition.y) * screen.y};
}

float OnScreenJoystick::radius(Vec2 screen) const {
    float r = radiusFraction * screen.y;
    // Never below one pixel, because followDrag divides by the radius.
    return r > 1.0f ? r : 1.0f;
}

JoystickView OnScreenJoystick::view() const {
    return {centre_, knob_, radius(screen_), visible && isActiveAndEnabled(), engaged(), color};
}

bool OnScreenJoystick::acceptsStart(Vec2 position, Vec2 screen) const {
    if (moveToGestureStartLocation) {
        Vec2 fromLowerLeft{position.x / screen.x, 1.0f - position.y / screen.y};
        return activationArea.contains(fromLowerLeft);
    }
    return Vec2::distance(position, homeCentre(screen)) <= radius(screen) * kGrabSlack;
}

void OnScreenJoystick::tryStartDrag(const InputMap& input, Vec2 screen) {
    const DeviceState& d = input.frameDevices();
    Vec2 start;
    for (const auto& t : d.touches()) {
        // Only a touch that began this frame can catch the stick; a finger already down that
        // slides onto the circle is ignored.
        if (!t.began || !acceptsStart(t.startPosition, screen)) continue;
        pointer_ = Pointer::Touch;
        touchId_ = t.id;
        start = t.startPosition;
        break;
    }
    // The mouse is considered only when no touch caught the stick.
    if (pointer_ == Pointer::None && d.mouseButton("left").down && acceptsStart(d.mousePosition(), screen)) {
        pointer_ = Pointer::Mouse;
        start = d.mousePosition();
    }
    if (pointer_ != Pointer::None && moveToGestureStartLocation) centre_ = start;
}

void OnScreenJoystick::followDrag(const InputMap& input) {
    const DeviceState& d = input.frameDevices();
    Vec2 position;
    bool released = false;
    if (pointer_ == Pointer::Touch) {
        const TouchPoint* t = d.touch(touchId_);
        // A touch that has vanished from the device state counts as released, so the drag cannot
        // hang on a finger that is gone.
        released = !t || t->ended;
        if (t) position = t->position;
    } else {
        released = !d.mouseButton("left").held;
        position = d.mousePosition();
    }
    if (released) {
        // vector_ and knob_ keep their old values here; sampleFrame then finds no drag and refills
        // both in the same frame.
        pointer_ = Pointer::None;
        centre_ = homeCentre(screen_);
        return;
    }
    float r = radius(screen_);
    Vec2 offset = Vec2::clampLength(position - centre_, r);
    knob_ = centre_ + offset;
    Vec2 v{offset.x / r, -offset.y / r};
    // The vector is not rescaled past the dead zone, so its length jumps from 0 to about deadZone.
    // The clamp only absorbs rounding above 1.
    vector_ = v.length() < deadZone ? Vec2{} : clampToUnit(v);
}

Vec2 OnScreenJoystick::axesVector(const InputMap& input) const {
    auto read = [&input](const std::string& axis) { return input.axisIndex(axis) >= 0 ? input.getAxis(axis) : 0.0f; };
    return clampToUnit({read(horizontalAxis), read(verticalAxis)});
}

void OnScreenJoystick::sampleFrame(const InputMap& input) {
    screen_ = input.frameDevices().screenSize();
    if (!engaged()) {
        centre_ = homeCentre(screen_);
        tryStartDrag(input, screen_);
    }
    // Tested anew rather than as an else, so a drag caught just above already moves the stick this
    // frame.
    if (engaged()) followDrag(input);
    // A scripted vector wins even over a drag, although the knob then still follows the pointer.
    // It is passed on unclamped; only the knob's copy is limited below.
    if (input.scriptedJoystick()) vector_ = *input.scriptedJoystick();
    else if (!engaged()) vector_ = axesVector(input);
    if (!engaged()) {
        Vec2 shown = clampToUnit(vector_);
        knob_ = centre_ + Vec2{shown.x, -shown.y} * radius(screen_);
    }
    if (onMove_) onMove_(vector_);
}

}  // namespace qm
