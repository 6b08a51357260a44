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

private:
    bool quitRequested_ = false;
    bool hasWindow_ = false;
};

}  // namespace qm
