#pragma once

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace qm {

// Cuts everything below its element to the element's box: what lies outside is neither
// drawn nor reached by the pointer (a scrolling list).
class UiMask final : public Component {
    QM_COMPONENT(UiMask)

public:
    // The overlap of two boxes (empty when they do not meet).
    static Rect intersect(const Rect& a, const Rect& b);
};

}  // namespace qm
