#pragma once

#include <cstddef>

namespace qm {

// Limits on outside data. No real content comes near them; they keep a hostile or broken
// file from exhausting the stack, the memory or the time of the program, and crossing one
// is reported as a data problem like any other.
struct DataLimits {
    // Nesting of JSON arrays and objects in one file; keeps every recursive walk shallow.
    static constexpr int kMaxJsonDepth = 100;
    // Size of one data file (scene, prefab, project, input script, stored settings).
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
    // Objects created by one scene or prefab load, prefab expansion included.
    static constexpr std::size_t kMaxObjectsPerLoad = 50000;
    // Prefab instances inside prefab instances.
    static constexpr int kMaxPrefabNesting = 16;
    // Positions in data and input scripts; float geometry stays meaningful well inside it.
    static constexpr float kMaxCoordinate = 1.0e6f;
};

}  // namespace qm
