/*
 * Paints anti-aliased shapes into a float image and computes tiling value noise. Each shape method
 * works out a bounding box and a coverage function, which shape() evaluates at pixel centres; the
 * covered pixels pass the clip test and reach over(), which blends them into the shared pixel
 * buffer. Later shapes therefore land on top of earlier ones, and a clip stays in force until it
 * is changed. copyTo() hands the result to a canvas at the end. The noise functions are
 * independent of the image and keep no state.
 */
#include "engine/render/procedural/scenery_paint.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/render/procedural/noise.h"
#include "engine/render/procedural/pixel_canvas.h"

namespace qm {

namespace {
// Distances here are pixels, far from overflow: a plain root is enough and much cheaper.
inline float length2d(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

// Every pixel starts fully transparent. The clip bounds default to w_ and h_, so those two must
// stay declared ahead of them.
SceneryImage::SceneryImage(int width, int height, bool wrapX, bool wrapY)
    : w_(width), h_(height), wrapX_(wrapX), wrapY_(wrapY), px_(static_cast<std::size_t>(width) * height, Color::clear()) {}

// Ignores the clip, which only shape() tests. Wrapped coordinates come back into range; others
// outside the image are dropped.
void SceneryImage::over(int x, int y, Color c) {
    // The second modulo handles negatives: with w_ = 8, x = -1 gives -1, then 7.
    if (wrapX_) x = ((x % w_) + w_) % w_;
    if (wrapY_) y = ((y % h_) + h_) % h_;
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0.0f) return;
    Color& d = px_[static_cast<std::size_t>(y) * w_ + x];
    const float a = c.a + d.a * (1.0f - c.a);
    if (a <= 1e-6f) return;
    // Colours are stored unpremultiplied, so both are weighted by alpha and divided by the total.
    // Half-opaque white over opaque black gives a = 1, keep = 0.5 and a channel of 0.5; over a
    // clear pixel keep is 0 and the new colour stays undarkened.
    const float keep = d.a * (1.0f - c.a);
    d.r = (c.r * c.a + d.r * keep) / a;
    d.g = (c.g * c.a + d.g * keep) / a;
    d.b = (c.b * c.a + d.b * keep) / a;
    d.a = a;
}

void SceneryImage::clip(int x0, int y0, int x1, int y1) {
    clipX0_ = std::max(0, x0);
    clipY0_ = std::max(0, y0);
    clipX1_ = std::min(w_, x1);
    clipY1_ = std::min(h_, y1);
}

// Gives inclusive bounds with a pixel of margin: lo = 2.3 and hi = 5.6 become 1 and 7 before
// clamping. A shape wholly outside an unwrapped side gets a > b, so the loops do not run.
void SceneryImage::span(float lo, float hi, int size, bool wrap, int& a, int& b) const {
    a = static_cast<int>(std::floor(lo)) - 1;
    b = static_cast<int>(std::ceil(hi)) + 1;
    if (!wrap) {
        a = std::max(a, 0);
        b = std::min(b, size - 1);
    } else if (b - a >= size) {
        // Limits the range to one full period; otherwise a wrapped pixel would be visited twice
        // and its alpha blended twice.
        b = a + size - 1;
    }
}

template <class Coverage>
void SceneryImage::shape(float x0, float y0, float x1, float y1, Color c, Coverage coverage) {
    int ax, bx, ay, by;
    span(x0, x1, w_, wrapX_, ax, bx);
    span(y0, y1, h_, wrapY_, ay, by);
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) {
            // Coverage sees the unwrapped position, so a shape crossing the edge stays continuous;
            // only the destination is wrapped.
            const float k = coverage(x + 0.5f, y + 0.5f);
            if (k <= 0.0f) continue;
            Color p = c;
            p.a *= std::min(k, 1.0f);
            const int wx = wrapX_ ? ((x % w_) + w_) % w_ : x, wy = wrapY_ ? ((y % h_) + h_) % h_ : y;
            // The clip applies to wrapped coordinates, so it refers to real image pixels.
            if (wx < clipX0_ || wx >= clipX1_ || wy < clipY0_ || wy >= clipY1_) continue;
            over(wx, wy, p);
        }
}

void SceneryImage::disc(float cx, float cy, float r, Color c, float soft) {
    const float pad = r + soft;
    shape(cx - pad, cy - pad, cx + pad, cy + pad, c, [=](float x, float y) {
        // Coverage is 0.5 on the rim and ramps across `soft` pixels, which must be above zero.
        // With r = 10 and soft = 2, distances 9, 10 and 11 give 1, 0.5 and 0.
        return 0.5f - (length2d(x - cx, y - cy) - r) / soft;
    });
}

void SceneryImage::ellipse(float cx, float cy, float rx, float ry, float degrees, Color c, float soft) {
    const float cs = std::cos(degrees * mathf::kDeg2Rad), sn = std::sin(degrees * mathf::kDeg2Rad);
    const float pad = std::max(rx, ry) + soft;
    const float m = std::min(rx, ry);
    shape(cx - pad, cy - pad, cx + pad, cy + pad, c, [=](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        const float u = (dx * cs + dy * sn) / rx, v = (-dx * sn + dy * cs) / ry;
        // The offset is measured in units of the radii, then scaled by the smaller one to
        // approximate pixels. The edge is therefore softer towards the long ends.
        return 0.5f - (std::sqrt(u * u + v * v) - 1.0f) * m / soft;
    });
}

namespace {

// Signed distance to a tapered stroke, negative inside. h is the nearest point's position along
// the axis, clamped to give round ends; a segment of almost no length counts as a point with
// radius ra.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by, float ra, float rb) {
    const float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    const float len2 = bax * bax + bay * bay;
    const float h = len2 > 1e-6f ? mathf::clamp01((pax * bax + pay * bay) / len2) : 0.0f;
    return length2d(pax - bax * h, pay - bay * h) - (ra + (rb - ra) * h);
}

}  // namespace

void SceneryImage::segment(float ax, float ay, float bx, float by, float ra, float rb, Color c, float soft) {
    const float pad = std::max(ra, rb) + soft;
    shape(std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad, std::max(ay, by) + pad, c,
          [=](float x, float y) { return 0.5f - segmentDistance(x, y, ax, ay, bx, by, ra, rb) / soft; });
}

void SceneryImage::curve(float ax, float ay, float cx, float cy, float bx, float by, float ra, float rb, Color c,
                         float soft) {
    constexpr int kSteps = 10;
    float px[kSteps + 1], py[kSteps + 1];
    float lox = ax, loy = ay, hix = ax, hiy = ay;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps, u = 1.0f - t;
        px[i] = ax * u * u + cx * 2.0f * u * t + bx * t * t;
        py[i] = ay * u * u + cy * 2.0f * u * t + by * t * t;
        lox = std::min(lox, px[i]);
        hix = std::max(hix, px[i]);
        loy = std::min(loy, py[i]);
        hiy = std::max(hiy, py[i]);
    }
    const float pad = std::max(ra, rb) + soft;
    // Takes the nearest of the ten pieces within a single shape() call, so overlapping joints
    // blend once. Capturing by reference works because shape() finishes before the point arrays go
    // away.
    shape(lox - pad, loy - pad, hix + pad, hiy + pad, c, [&](float x, float y) {
        float d = 1e9f;
        for (int i = 0; i < kSteps; ++i) {
            const float r0 = ra + (rb - ra) * static_cast<float>(i) / kSteps;
            const float r1 = ra + (rb - ra) * static_cast<float>(i + 1) / kSteps;
            d = std::min(d, segmentDistance(x, y, px[i], py[i], px[i + 1], py[i + 1], r0, r1));
        }
        return 0.5f - d / soft;
    });
}

void SceneryImage::glow(float cx, float cy, float r, Color c) {
    shape(cx - r, cy - r, cx + r, cy + r, c, [=](float x, float y) {
        const float t = mathf::clamp01(1.0f - length2d(x - cx, y - cy) / r);
        // Smoothstep falloff: full at the centre, 0.5 at half the radius, and flat at both ends so
        // no rim shows.
        return t * t * (3.0f - 2.0f * t);
    });
}

void SceneryImage::triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c, float soft) {
    const float lox = std::min({ax, bx, cx}), hix = std::max({ax, bx, cx});
    const float loy = std::min({ay, by, cy}), hiy = std::max({ay, by, cy});
    shape(lox - soft, loy - soft, hix + soft, hiy + soft, c, [=](float x, float y) {
        const float d = std::min({segmentDistance(x, y, ax, ay, bx, by, 0, 0), segmentDistance(x, y, bx, by, cx, cy, 0, 0),
                                  segmentDistance(x, y, cx, cy, ax, ay, 0, 0)});
        const float s1 = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        const float s2 = (cx - bx) * (y - by) - (cy - by) * (x - bx);
        const float s3 = (ax - cx) * (y - cy) - (ay - cy) * (x - cx);
        // The three cross products share a sign inside, whichever way the corners wind. Zero
        // passes both tests, so points on an edge count as inside.
        const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        return 0.5f + (inside ? d : -d) / soft;
    });
}

void SceneryImage::copyTo(PixelCanvas& canvas) const {
    const int w = std::min(w_, canvas.width()), h = std::min(h_, canvas.height());
    // Row 0 goes to the canvas's last row. If the sizes differ, the overlap is anchored at the
    // bottom left.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) canvas.setPixel(x, canvas.height() - 1 - y, px_[static_cast<std::size_t>(y) * w_ + x]);
}

namespace scenery_noise {

float periodic(float x, float y, int periodX, int periodY, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float ux = fx * fx * (3.0f - 2.0f * fx), uy = fy * fy * (3.0f - 2.0f * fy);
    // Wrapping the lattice corners, not the position, keeps the fractions intact: with periodX =
    // 4, x = 3.5 blends columns 3 and 0. A period of zero or less disables repetition on that
    // axis.
    auto wrap = [](int v, int p) { return p > 0 ? ((v % p) + p) % p : v; };
    const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    const int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    const float a = noise::hash(x0, y0, seed), b = noise::hash(x1, y0, seed);
    const float c = noise::hash(x0, y1, seed), d = noise::hash(x1, y1, seed);
    const float top = a + (b - a) * ux, bottom = c + (d - c) * ux;
    return top + (bottom - top) * uy;
}

// Needs at least one octave, since dividing by norm keeps the result in the range of a single
// layer: three octaves sum to 0.875.
float periodicFbm(float x, float y, int periodX, int periodY, std::uint32_t seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * periodic(x, y, periodX, periodY, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        // Periods must double along with the coordinates, or the finer octaves would repeat at a
        // different interval from the first.
        periodX *= 2;
        periodY *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

}  // namespace scenery_noise

}  // namespace qm
