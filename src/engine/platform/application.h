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

private:
    bool quitRequested_ = false;
    bool hasWindow_ = false;
    int targetFrameRate_ = 0;
};

}  // namespace qm
