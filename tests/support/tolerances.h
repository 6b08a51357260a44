#pragma once

namespace qm::test {

// Poses of the game (positions, offsets, camera places) computed in float over a few steps
// compare to this.
inline constexpr float kTol = 1e-4f;

}  // namespace qm::test
