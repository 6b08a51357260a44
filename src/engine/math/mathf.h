/*
 * Stateless scalar helpers that build on one another: interpolation rests on clamp01, and the
 * periodic and angle functions rest on repeat.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace qm::mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// The smallest positive normal float, not the rounding step near 1; approximately uses it to keep
// its tolerance above zero when both values are 0.
inline constexpr float kEpsilon = 1.17549435e-38f;

constexpr float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
constexpr float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
// Sign with sign(0) = 1, the convention gameplay code expects for facing.
constexpr float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: around 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}
inline float moveTowards(float current, float target, float maxDelta) {
    // Checked first so a step never overshoots. A negative maxDelta moves away from the target
    // instead.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}
// Wraps t into [0, length).
inline float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Bounces t between 0 and length.
inline float pingPong(float t, float length) {
    // One full bounce takes twice the length: with length 2, t = 3 stays 3 and comes back as 1.
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float deltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way round.
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
inline float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    // The cubic has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

}  // namespace qm::mathf
