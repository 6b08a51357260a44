/*
 * Gathers a frame's draw items and puts them in painting order.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

namespace qm {

// The returned reference lasts until the next add, which may move the items.
DrawItem& DrawList::add(int layer, int order, float depth, std::uint64_t sequence) {
    DrawItem& item = items_.emplace_back();
    item.layer = layer;
    item.order = order;
    item.depth = depth;
    item.sequence = sequence;
    return item;
}

void DrawList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // The larger depth goes first, so nearer items are painted over farther ones.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
}

}  // namespace qm
