#pragma once

#include <string>
#include <vector>

#include "engine/platform/resolution.h"

namespace qm {

// What the screen settings drive: the desktop window, or nothing when headless.
class DisplayDevice {
public:
    virtual ~DisplayDevice() = default;
    virtual void setResolution(int width, int height, bool fullScreen) = 0;
    virtual std::vector<Resolution> resolutions() const = 0;
    virtual Resolution currentResolution() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool fullScreen() const = 0;

    // Desktop window functions; a device that is no desktop window does nothing.
    virtual std::string title() const { return {}; }
    virtual void raise() {}
    virtual void setBordered(bool /*bordered*/) {}
    // The display the window is on, in desktop pixels; false when unknown.
    virtual bool displayBounds(int& /*x*/, int& /*y*/, int& /*width*/, int& /*height*/) const { return false; }
    virtual void placeWindow(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
};

}  // namespace qm
