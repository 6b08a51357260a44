/*
 * Holds a set of layers as one bit per layer in a 32-bit word; the combining methods return a new
 * mask.
 */
#pragma once

#include <cstdint>

namespace qm {

// A set of physics layers (0 to 31).
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask none() { return LayerMask(0u); }
    // The layer must be 0 to 31; only(5) gives 0x20.
    static constexpr LayerMask only(int layer) { return LayerMask(1u << layer); }

    // The range is tested before the shift, which is undefined for -1 or 32.
    constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr LayerMask with(int layer) const { return LayerMask(value | (1u << layer)); }
    constexpr LayerMask without(int layer) const { return LayerMask(value & ~(1u << layer)); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace qm
