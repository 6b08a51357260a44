#pragma once

namespace qm {

// A display mode: size in pixels and refresh rate (0 when unknown).
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

}  // namespace qm
