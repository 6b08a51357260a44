#pragma once

// Time limits measured on the physics-step clock. The clock is a float: a difference of
// two step times misses its decimal value by rounding. Limits are compared with this much
// slack (far below one step), so a limit that falls exactly on a step is decided the same
// way at every time of the run.
namespace StepTime {

inline constexpr float kSlack = 1e-3f;

inline bool ElapsedAtLeast(float a_Elapsed, float a_Limit) { return a_Elapsed >= a_Limit - kSlack; }
inline bool ElapsedAtMost(float a_Elapsed, float a_Limit) { return a_Elapsed <= a_Limit + kSlack; }
// Strictly past the limit: a stretch of exactly the limit does not count.
inline bool ElapsedBeyond(float a_Elapsed, float a_Limit) { return a_Elapsed > a_Limit + kSlack; }

}  // namespace StepTime
