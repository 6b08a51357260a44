/*
 * Works out a centred origin for the requested size on the window's current display and places the
 * window there, stopping with false when the window or its display bounds cannot be had.
 */
#include "game/ui/window_mod.h"

#include "engine/core/world.h"
#include "engine/platform/display_device.h"
#include "engine/platform/screen.h"

void WindowMod::CentredPosition(int displayW, int displayH, int w, int h, int& x, int& y) {
    // A display 1920 wide and a window 1280 wide give 960 - 640 = 320; a window wider than the
    // display gives a negative offset.
    x = static_cast<int>(static_cast<float>(displayW) * 0.5f - static_cast<float>(w) * 0.5f);
    y = static_cast<int>(static_cast<float>(displayH) * 0.5f - static_cast<float>(h) * 0.5f);
}

bool WindowMod::Juzhong(qm::World& world, int w, int h) {
    qm::DisplayDevice* window = qm::Screen::of(world).device();
    if (!window || window->title() != kTitle) return false;
    window->raise();
    int dx = 0, dy = 0, dw = 0, dh = 0;
    if (!window->displayBounds(dx, dy, dw, dh)) return false;
    int x = 0, y = 0;
    CentredPosition(dw, dh, w, h, x, y);
    window->setBordered(true);
    // The centred offset is relative to the display, so the display's own origin is added: 320 on
    // a display starting at 1920 becomes 2240.
    window->placeWindow(dx + x, dy + y, w, h);
    return true;
}
