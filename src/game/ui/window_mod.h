#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"

// Centres the game's desktop window when the game switches to windowed mode. On this
// desktop the window titled "Quillmoth" is our own: it is raised, given its border and
// placed at the centre of the display it is on; headless there is nothing to move.
class WindowMod final : public qm::Component {
    QM_COMPONENT(WindowMod)

public:
    static constexpr int SWP_SHOWWINDOW = 64;
    static constexpr int GWL_STYLE = -16;
    static constexpr int WS_BORDER = 1;
    static constexpr const char* kTitle = "Quillmoth";

    qm::Rect screenPosition;

    // Centres the window at size w x h; false when there is no such window.
    static bool Juzhong(qm::World& world, int w, int h);
    // x = W × 0.5 − w × 0.5 and y likewise, in single precision, truncated towards zero.
    static void CentredPosition(int displayW, int displayH, int w, int h, int& x, int& y);
};
