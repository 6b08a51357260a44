#pragma once

#include <vector>

#include "engine/core/engine_system.h"
#include "engine/platform/resolution.h"

namespace qm {

class DisplayDevice;
class World;

// The screen as game code sees it: its size, full-screen mode, the available
// resolutions and the call that changes them. Drives the window when there is one;
// headless it only remembers what was asked (1280 x 720 windowed to start with).
class Screen final : public EngineSystem {
public:
    static Screen& of(World& world);

    // Not owned; null detaches (headless).
    void attach(DisplayDevice* device) { device_ = device; }
    DisplayDevice* device() const { return device_; }
    // While pinned, resolution and mode requests are remembered but the window keeps its
    // size (screenshots of a given size).
    void setPinned(bool pinned) { pinned_ = pinned; }

    int width() const;
    int height() const;
    bool fullScreen() const;
    void setFullScreen(bool fullScreen);
    void setResolution(int width, int height, bool fullScreen);
    // Full-screen modes of the display, largest first; headless a fixed common list.
    std::vector<Resolution> resolutions() const;
    Resolution currentResolution() const;

private:
    DisplayDevice* device_ = nullptr;
    int width_ = 1280;
    int height_ = 720;
    bool fullScreen_ = false;
    bool pinned_ = false;
};

}  // namespace qm
