/*
 * Looks layer names up in one ordered table, where a name's position is its sorting index.
 */
#include "engine/render/sorting_layers.h"

#include <array>

namespace qm {

namespace {
constexpr std::array<std::string_view, 7> kLayers{"Background", "Far", "Near", "Default", "Foreground", "Effects",
                                                  "Overlay"};
}

int SortingLayers::indexOf(std::string_view name) {
    for (std::size_t i = 0; i < kLayers.size(); ++i)
        if (kLayers[i] == name) return static_cast<int>(i);
    // 3 is the place of "Default" in kLayers, so a layer inserted before it changes this number
    // too.
    return 3;
}

bool SortingLayers::isKnown(std::string_view name) {
    for (auto l : kLayers)
        if (l == name) return true;
    return false;
}

}  // namespace qm
