#pragma once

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
};

}  // namespace qm
