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
    bool pumpEvents();
    // The cursor as the game and the device in use want it; silence while unfocused.
    void applyCursorAndFocus();

    World& world_;
    Window& window_;
    Renderer& renderer_;
    GuiLayer* gui_;
};

}  // namespace qm
