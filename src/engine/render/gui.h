#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/rect.h"

namespace qm {

// Immediate-mode GUI calls for `onGui`: rectangles in pixels from the top left of the
// window. Outside a GUI pass (headless runs, tests) they draw nothing and buttons report
// no click.
class Gui {
public:
    static void label(const Rect& rect, const std::string& text, Color color = Color::white());
    // True in the frame the button was clicked.
    static bool button(const Rect& rect, const std::string& text);
    static void box(const Rect& rect, const std::string& text = {});
    // True while a GUI pass is drawing.
    static bool active();
};

}  // namespace qm
