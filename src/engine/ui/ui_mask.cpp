/*
 * Overlaps two clip boxes; hi is never below lo, so boxes that do not meet give zero size, not a
 * negative one.
 */
#include "engine/ui/ui_mask.h"

#include <algorithm>

namespace qm {

Rect UiMask::intersect(const Rect& a, const Rect& b) {
    const Vec2 lo = Vec2::max(a.min(), b.min());
    const Vec2 hi = Vec2::max(lo, Vec2::min(a.max(), b.max()));
    return Rect::fromMinMax(lo, hi);
}

}  // namespace qm
