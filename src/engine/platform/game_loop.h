#pragma once

#include <functional>

namespace qm {

class GuiLayer;
class Renderer;
class Window;
class World;

struct LoopOptions {
    // Seconds fed to every frame; 0 means real time.
    double fixedFrameDelta = 0.0;
    // Frames to run; negative runs until quit.
    long long frames = -1;
    // Runs after the last frame is drawn and before it is shown (screenshots).
    std::function<void()> afterLastFrame;
    // Runs after every frame (traces of a replay).
    std::function<void()> afterFrame;
    // With a fixed frame delta, wait so that frames pass at that rate in real time (a recorded
    // or replayed session plays at the speed it is seen), instead of as fast as they render.
    bool paceFixedFrames = false;
    // False: the keyboard, mouse, touches and pads do not reach the game (a replay plays only
    // its script); closing the window and the debug keys still work.
    bool feedDevices = true;
};

// The window's frame loop: SDL events to the GUI, the input devices (keyboard, mouse,
// touch, game controllers) and the debug keys (F1 overlay, F2 shapes),
// one world frame fed with real (or fixed) time, then the swap. Ends on a window close,
// on the application quit call or after the asked number of frames.
class GameLoop {
public:
    GameLoop(World& world, Window& window, Renderer& renderer, GuiLayer* gui);
    // Returns the number of frames run.
    long long run(const LoopOptions& options);

private:
    // False once the window was closed.
    bool pumpEvents(bool feedDevices);
    // The cursor as the game and the device in use want it; silence while unfocused.
    void applyCursorAndFocus();

    World& world_;
    Window& window_;
    Renderer& renderer_;
    GuiLayer* gui_;
};

}  // namespace qm
