/*
 * A plain RGBA value type whose operators treat alpha like any other channel and never clamp, so
 * results may leave 0..1 until the caller limits them.
 */
#pragma once

namespace qm {

// Linear RGBA colour, each channel nominally in 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    // Alpha adds up as well: red() + green() gives (1, 1, 0, 2).
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Also scales alpha, so white() * 0.5f is half transparent; follow with withAlpha to darken
    // only.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Compares the floats exactly, so colours reached by different arithmetic may differ.
    constexpr bool operator==(const Color&) const = default;

    static Color lerp(Color a, Color b, float t);
    // A t outside 0..1 extrapolates: black to white at 1.5 gives 1.5 in r, g and b.
    static constexpr Color lerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // From 0..255 channels, handy for palettes.
    static constexpr Color rgb8(int r8, int g8, int b8, int a8 = 255) {
        // The float divisor avoids integer division, and inputs are not range checked: 128 gives
        // about 0.502, 300 about 1.18.
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
};

}  // namespace qm
