#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/color.h"

namespace qm {

class PixelCanvas;

// A small float image for the settings' art, painted with plain loops: y points up (row 0
// at the bottom) and shapes may wrap around the edges, so repeating textures have no seam.
// Shapes blend straight-alpha "over" with an anti-aliased edge `soft` pixels wide.
class SceneryImage {
public:
    SceneryImage(int width, int height, bool wrapX, bool wrapY);

    int width() const { return w_; }
    int height() const { return h_; }

    // Per-pixel painting: fn(x, y, Color& pixel) over every pixel (x, y in pixels, y up).
    template <class Fn>
    void each(Fn fn) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) fn(x, y, px_[static_cast<std::size_t>(y) * w_ + x]);
    }
    // The same over the columns x0..x1 only (wrapping when the image does).
    template <class Fn>
    void eachInColumns(int x0, int x1, Fn fn) {
        for (int y = 0; y < h_; ++y)
            for (int x = x0; x <= x1; ++x) {
                const int wx = wrapX_ ? ((x % w_) + w_) % w_ : x;
                if (wx < 0 || wx >= w_) continue;
                fn(wx, y, px_[static_cast<std::size_t>(y) * w_ + wx]);
            }
    }
    void over(int x, int y, Color c);
    // Shapes paint only inside [x0, x1) x [y0, y1) until the clip changes (atlas cells keep
    // their strokes to themselves); `unclip` paints everywhere again.
    void clip(int x0, int y0, int x1, int y1);
    void unclip() { clip(0, 0, w_, h_); }

    void disc(float cx, float cy, float r, Color c, float soft = 1.0f);
    void ellipse(float cx, float cy, float rx, float ry, float degrees, Color c, float soft = 1.0f);
    // A segment with round ends, its radius going from ra to rb.
    void segment(float ax, float ay, float bx, float by, float ra, float rb, Color c, float soft = 1.0f);
    // A quadratic curve as a tapering stroke (its joints drawn once, so alpha does not pile up).
    void curve(float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb, Color c,
               float soft = 1.0f);
    // A radial glow: alpha falls smoothly from the centre to radius r.
    void glow(float cx, float cy, float r, Color c);
    // A triangle (any winding).
    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c, float soft = 1.0f);

    // Into the canvas (its rows run down).
    void copyTo(PixelCanvas& canvas) const;

private:
    // Pixel bounds of a shape, clipped unless the image wraps that way.
    void span(float lo, float hi, int size, bool wrap, int& a, int& b) const;
    template <class Coverage>
    void shape(float x0, float y0, float x1, float y1, Color c, Coverage coverage);

    int w_;
    int h_;
    bool wrapX_;
    bool wrapY_;
    std::vector<Color> px_;
    int clipX0_ = 0;
    int clipY0_ = 0;
    int clipX1_ = w_;
    int clipY1_ = h_;
};

// Value noise that repeats every `period` lattice cells each way, so a texture made of it
// tiles: fbm doubles the frequency (and the period) per octave.
namespace scenery_noise {
float periodic(float x, float y, int periodX, int periodY, std::uint32_t seed);
float periodicFbm(float x, float y, int periodX, int periodY, std::uint32_t seed, int octaves);
}  // namespace scenery_noise

}  // namespace qm
