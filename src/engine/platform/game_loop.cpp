/*
 * Drives the world frame by frame until the window closes, the game asks to quit or the asked
 * count is reached. Each turn drains the SDL queue first, so the frame runs on current input,
 * cursor and focus state, then hands the drawable size to the renderer, runs the world, calls the
 * hooks and swaps. The pacing sleep comes last.
 */
#include "engine/platform/game_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/platform/application.h"
#include "engine/input/input_devices.h"
#include "engine/platform/window.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/gui_layer.h"
#include "engine/render/renderer.h"

namespace qm {

GameLoop::GameLoop(World& world, Window& window, Renderer& renderer, GuiLayer* gui)
    : world_(world), window_(window), renderer_(renderer), gui_(gui) {}

// Drains the whole queue even after SDL_QUIT, and the GUI gets each event whatever feedDevices
// says.
bool GameLoop::pumpEvents(bool feedDevices) {
    bool open = true;
    InputDevices& devices = InputDevices::of(world_);
    devices.beginFrame(window_.width(), window_.height());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (gui_) gui_->processEvent(e);
        if (feedDevices) devices.handleEvent(e);
        if (e.type == SDL_QUIT) open = false;
        // Key repeats are skipped, so holding F1 or F2 down toggles once.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            if (e.key.keysym.sym == SDLK_F1) DebugOverlay::of(world_).toggle();
            if (e.key.keysym.sym == SDLK_F2) DebugOverlay::of(world_).toggleShapes();
        }
    }
    applyCursorAndFocus();
    return open;
}

void GameLoop::applyCursorAndFocus() {
    const DeviceState& d = InputMap::of(world_).devices();
    const Application& app = Application::of(world_);
    // A gamepad player has no use for the pointer; it comes back when the mouse moves.
    const int show = app.cursorVisible() && !d.usingGamepad() ? SDL_ENABLE : SDL_DISABLE;
    // SDL_QUERY reads the cursor state without changing it, so SDL is told only about a change.
    if (SDL_ShowCursor(SDL_QUERY) != show) SDL_ShowCursor(show);
    SDL_SetWindowGrab(window_.sdlWindow(), app.cursorLocked() ? SDL_TRUE : SDL_FALSE);
    AudioSystem::of(world_).setMuted(!d.focused());
}

long long GameLoop::run(const LoopOptions& options) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frame = 0;
    Application& app = Application::of(world_);
    while (options.frames < 0 || frame < options.frames) {
        // A close ends the loop before another world frame starts, so the returned count leaves
        // this turn out.
        if (!pumpEvents(options.feedDevices)) break;
        int w = 0, h = 0;
        window_.drawableSize(w, h);
        renderer_.setScreenSize(w, h);
        auto now = Clock::now();
        double real = std::chrono::duration<double>(now - last).count();
        last = now;
        // A long stall (window dragged, debugger) must not arrive as one huge frame.
        double dt = options.fixedFrameDelta > 0.0 ? options.fixedFrameDelta : std::min(real, 0.25);
        world_.runFrame(dt);
        ++frame;
        // Stays false when frames is negative; a loop that ends before the asked count skips
        // afterLastFrame.
        bool lastFrame = options.frames >= 0 && frame == options.frames;
        if (lastFrame && options.afterLastFrame) options.afterLastFrame();
        if (options.afterFrame) options.afterFrame();
        window_.swap();
        if (app.quitRequested()) break;
        // Pace to the requested frame rate when vsync alone runs faster.
        double pace = 0.0;
        if (options.fixedFrameDelta > 0.0) pace = options.paceFixedFrames ? options.fixedFrameDelta : 0.0;
        else if (app.targetFrameRate() > 0) pace = 1.0 / app.targetFrameRate();
        // The wait counts from now, taken before the frame ran: at 50 fps pace is 0.02 s, so a
        // turn that has used 15 ms sleeps about 5 more, and one that overran does not wait.
        if (pace > 0.0)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pace)));
    }
    return frame;
}

}  // namespace qm
