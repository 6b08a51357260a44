/*
 * Answers from the attached device when there is one, otherwise from the remembered values, which
 * setResolution updates in both cases.
 */
#include "engine/platform/screen.h"

#include "engine/core/world.h"
#include "engine/platform/display_device.h"

namespace qm {

Screen& Screen::of(World& world) {
    if (auto* s = world.system<Screen>()) return *s;
    return world.addSystem(std::make_unique<Screen>());
}

int Screen::width() const { return device_ ? device_->width() : width_; }
int Screen::height() const { return device_ ? device_->height() : height_; }
bool Screen::fullScreen() const { return device_ ? device_->fullScreen() : fullScreen_; }

// Passes on the size now reported, so only the mode is meant to change.
void Screen::setFullScreen(bool fullScreen) { setResolution(width(), height(), fullScreen); }

// A size that is not positive drops the whole request, mode included. The values are stored before
// the device check, so a pinned screen remembers them too.
void Screen::setResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    if (device_ && !pinned_) device_->setResolution(width, height, fullScreen);
}

std::vector<Resolution> Screen::resolutions() const {
    if (device_) return device_->resolutions();
    return {{1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}};
}

Resolution Screen::currentResolution() const {
    if (device_) return device_->currentResolution();
    return {width_, height_, 60};
}

}  // namespace qm
