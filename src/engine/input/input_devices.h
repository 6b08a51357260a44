#pragma once

#include <map>

#include "engine/core/engine_system.h"

union SDL_Event;
struct _SDL_GameController;

namespace qm {

class DeviceState;

// Turns SDL events into the input-mapping facility's device state: keys by lowercased SDL
// name, the mouse, touches (in window pixels), and game controllers with hot-plug. The
// window owns the SDL event loop; each frame it calls
//     devices.beginFrame(windowWidth, windowHeight);
//     while (SDL_PollEvent(&e)) devices.handleEvent(e);
//     world.runFrame(dt);
// SDL must be initialised with SDL_INIT_GAMECONTROLLER for pads; already connected pads
// arrive as device-added events. Nothing here runs in headless builds or tests, which
// write the DeviceState directly.
class InputDevices final : public EngineSystem {
public:
    static InputDevices& of(World& world);
    explicit InputDevices(World& world);
    ~InputDevices() override;

    // The window's size in the coordinates of its mouse events.
    void beginFrame(int windowWidth, int windowHeight);
    void handleEvent(const SDL_Event& event);
    int openControllerCount() const { return static_cast<int>(controllers_.size()); }

    // A short rumble of every connected pad that can rumble: `strength` 0..1 (clamped),
    // for `milliseconds`. Returns how many pads took it (0 without pads or support).
    int rumble(float strength, int milliseconds);
    // Requests made so far and how many pads took the last one, for the debug overlay.
    int rumbleRequests() const { return rumbleRequests_; }
    int lastRumblePads() const { return lastRumblePads_; }

private:
    DeviceState& state();
    void addController(int deviceIndex);
    void removeController(int instanceId);
    void closeAll();

    World& world_;
    std::map<int, _SDL_GameController*> controllers_;  // by joystick instance id; owned
    int rumbleRequests_ = 0;
    int lastRumblePads_ = 0;
};

}  // namespace qm
