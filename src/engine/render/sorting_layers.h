#pragma once

#include <string_view>

namespace qm {

// The engine's fixed sorting layers, back to front: "Background", "Far", "Near",
// "Default", "Foreground", "Effects", "Overlay". Unknown names sort as "Default".
class SortingLayers {
public:
    static int indexOf(std::string_view name);
    static bool isKnown(std::string_view name);
};

}  // namespace qm
