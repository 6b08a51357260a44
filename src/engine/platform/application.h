#pragma once

#include "engine/core/engine_system.h"

namespace qm {

class World;

// The application as game code sees it: the quit call. The window's frame loop ends
// after the frame in which quit was asked; headless runs ignore it.
class Application final : public EngineSystem {
public:
    static Application& of(World& world);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // True under the window loop, false in headless runs and tests.
    bool hasWindow() const { return hasWindow_; }
    void setHasWindow(bool w) { hasWindow_ = w; }
    // Frames per second the window loop paces itself to (on top of vsync); 0 or less: no cap.
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }
    // The mouse cursor as the game wants it; the window also hides it while a gamepad is
    // the device in use.
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

private:
    bool quitRequested_ = false;
    bool hasWindow_ = false;
    int targetFrameRate_ = 0;
    bool cursorVisible_ = true;
    bool cursorLocked_ = false;
};

}  // namespace qm
