/*
 * A small software painter that draws soft-edged shapes into an array of float colours. Each shape
 * call describes itself as a signed distance function, negative inside, and hands it with a
 * bounding box to fill(), which maps every nearby pixel back into the local frame, turns distance
 * into coverage and blends the colour in. Shapes use "y up" coordinates under the current
 * transform, while pixels are stored and addressed by rows from the top. The copy functions
 * convert the result to 8-bit RGBA at the end.
 */
#include "engine/render/procedural/pixel_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/render/texture.h"

namespace qm {

namespace sdf {

float circle(Vec2 p, Vec2 c, float r) { return (p - c).length() - r; }

float ellipse(Vec2 p, Vec2 c, Vec2 radii) {
    // Scaled-circle approximation, exact enough for soft art.
    Vec2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    float k = q.length();
    // The result is right on the outline but only a lower estimate along the longer axis. With
    // radii 12 and 30, the point (0, 45) from the centre gives 0.5 * 12 = 6, although the outline
    // is 15 away.
    float m = std::min(radii.x, radii.y);
    return (k - 1.0f) * m;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    Vec2 pa = p - a;
    Vec2 ba = b - a;
    float len2 = Vec2::dot(ba, ba);
    // h is how far along the line the nearest point lies, held between the ends, and it also
    // blends the radius from ra to rb. If both ends coincide h stays 0 and the shape is a circle
    // of radius ra.
    float h = len2 > 1e-6f ? mathf::clamp01(Vec2::dot(pa, ba) / len2) : 0.0f;
    return (pa - ba * h).length() - (ra + (rb - ra) * h);
}

float roundedBox(Vec2 p, Vec2 c, Vec2 halfSize, float r) {
    // Shrinks the box by r and adds r back as a distance, which rounds the corners without moving
    // the sides. r should not exceed the smaller half size.
    Vec2 q{std::fabs(p.x - c.x) - halfSize.x + r, std::fabs(p.y - c.y) - halfSize.y + r};
    Vec2 mq{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return mq.length() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto edge = [&](Vec2 e0, Vec2 e1) {
        Vec2 e = e1 - e0;
        Vec2 w = p - e0;
        float t = mathf::clamp01(Vec2::dot(w, e) / std::max(Vec2::dot(e, e), 1e-6f));
        return (w - e * t).sqrLength();
    };
    // Compares squared distances so that only one square root is needed. The sign comes from the
    // cross products, and accepting all positive or all negative lets the corners be given in
    // either winding.
    float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
    float s1 = Vec2::cross(b - a, p - a);
    float s2 = Vec2::cross(c - b, p - b);
    float s3 = Vec2::cross(a - c, p - c);
    bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

}  // namespace sdf

PixelCanvas::PixelCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Color::clear()) {}

void PixelCanvas::setTransform(Vec2 origin, float degrees, float scale) { setTransform(origin, degrees, {scale, scale}); }

// Replaces the earlier transform rather than adding to it. Positive degrees turn counter-clockwise
// in "y up" space.
void PixelCanvas::setTransform(Vec2 origin, float degrees, Vec2 scale) {
    origin_ = origin;
    cos_ = std::cos(degrees * mathf::kDeg2Rad);
    sin_ = std::sin(degrees * mathf::kDeg2Rad);
    scale_ = scale;
}

Vec2 PixelCanvas::toCanvas(Vec2 local) const {
    Vec2 s{local.x * scale_.x, local.y * scale_.y};
    return {origin_.x + s.x * cos_ - s.y * sin_, origin_.y + s.x * sin_ + s.y * cos_};
}

// The shape must lie inside the local box lo to hi, since pixels well outside it are not visited.
// The box is mapped corner by corner, so rotation and negative scales still give correct bounds.
void PixelCanvas::fill(const Sdf& sdfFn, Vec2 lo, Vec2 hi, const Shade& shade, float softness) {
    // Bounds of the local box on the canvas, padded for the soft edge.
    Vec2 corners[4] = {toCanvas(lo), toCanvas({hi.x, lo.y}), toCanvas(hi), toCanvas({lo.x, hi.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    float pad = softness + 2.0f;
    int x0 = std::max(0, static_cast<int>(std::floor(minX - pad)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX + pad)));
    // Bounds are in "y up" space; rows run down from the top.
    int y0 = std::max(0, static_cast<int>(std::floor(height_ - maxY - pad)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(height_ - minY + pad)));
    // Distances are measured in local units and need converting to pixels. Under uneven scale the
    // smaller factor is used, so edges across the larger axis come out softer. A scale near zero
    // leaves before the divisions below.
    float unit = std::min(std::fabs(scale_.x), std::fabs(scale_.y));
    if (unit < 1e-6f) return;
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            // Pixel centre in "y up" canvas space, back into the local frame.
            float px = cx + 0.5f - origin_.x;
            float py = (height_ - cy - 0.5f) - origin_.y;
            float rx = px * cos_ + py * sin_;
            float ry = -px * sin_ + py * cos_;
            Vec2 local{rx / scale_.x, ry / scale_.y};
            float d = sdfFn(local) * unit;
            // The soft band is centred on the outline. With softness 1.5, coverage is full at 0.75
            // pixels inside, half on the outline and zero at 0.75 outside. The lower limit on
            // softness avoids dividing by zero and gives a hard edge.
            float coverage = mathf::clamp01(0.5f - d / std::max(softness, 1e-3f));
            if (coverage <= 0.0f) continue;
            Color c = shade(local);
            c.a *= coverage;
            blendPixel(cx, cy, c);
        }
    }
}

void PixelCanvas::fill(const Sdf& sdfFn, Vec2 lo, Vec2 hi, Color color, float softness) {
    fill(sdfFn, lo, hi, [color](Vec2) { return color; }, softness);
}

void PixelCanvas::circle(Vec2 c, float r, Color color, float softness) {
    fill([=](Vec2 p) { return sdf::circle(p, c, r); }, c - Vec2{r, r}, c + Vec2{r, r}, color, softness);
}

void PixelCanvas::ellipse(Vec2 c, Vec2 radii, Color color, float softness) {
    fill([=](Vec2 p) { return sdf::ellipse(p, c, radii); }, c - radii, c + radii, color, softness);
}

void PixelCanvas::capsule(Vec2 a, Vec2 b, float ra, float rb, Color color, float softness) {
    // The box is padded by the larger radius at both ends, which is enough whichever end is
    // thicker.
    float r = std::max(ra, rb);
    fill([=](Vec2 p) { return sdf::segment(p, a, b, ra, rb); }, Vec2::min(a, b) - Vec2{r, r}, Vec2::max(a, b) + Vec2{r, r},
         color, softness);
}

void PixelCanvas::roundedRect(Vec2 center, Vec2 halfSize, float radius, Color color, float softness) {
    fill([=](Vec2 p) { return sdf::roundedBox(p, center, halfSize, radius); }, center - halfSize, center + halfSize, color,
         softness);
}

void PixelCanvas::triangle(Vec2 a, Vec2 b, Vec2 c, Color color, float softness) {
    fill([=](Vec2 p) { return sdf::triangle(p, a, b, c); }, Vec2::min(Vec2::min(a, b), c), Vec2::max(Vec2::max(a, b), c),
         color, softness);
}

void PixelCanvas::glow(Vec2 c, float r, Color color) {
    fill([=](Vec2 p) { return sdf::circle(p, c, r); }, c - Vec2{r, r}, c + Vec2{r, r},
         [=](Vec2 p) {
             float t = mathf::clamp01(1.0f - (p - c).length() / r);
             Color out = color;
             // Alpha follows a smoothstep: full at the centre, half at half the radius and zero at
             // r, so no rim shows. r must be above zero.
             out.a *= t * t * (3.0f - 2.0f * t);
             return out;
         });
}

// Flattens a quadratic Bezier curve into straight pieces whose radius runs evenly from wa to wb.
// The curve passes through a and b but is only pulled towards control. segments must be at least
// 1, because it is a divisor.
void PixelCanvas::curve(Vec2 a, Vec2 control, Vec2 b, float wa, float wb, Color color, int segments) {
    auto at = [&](float t) {
        float u = 1.0f - t;
        return a * (u * u) + control * (2.0f * u * t) + b * (t * t);
    };
    // One union of segments so overlapping joints do not double the alpha.
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) pts.push_back(at(static_cast<float>(i) / segments));
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = Vec2::min(lo, p);
        hi = Vec2::max(hi, p);
    }
    float w = std::max(wa, wb);
    fill(
        [=](Vec2 p) {
            float d = 1e9f;
            for (int i = 0; i < segments; ++i) {
                float t0 = static_cast<float>(i) / segments;
                float t1 = static_cast<float>(i + 1) / segments;
                d = std::min(d, sdf::segment(p, pts[i], pts[i + 1], wa + (wb - wa) * t0, wa + (wb - wa) * t1));
            }
            return d;
        },
        lo - Vec2{w, w}, hi + Vec2{w, w}, color);
}

// Blends c over the stored pixel with colours kept unmultiplied by alpha, hence the division by
// the combined alpha. White at 0.5 over black at 0.5 gives alpha 0.75 and a brightness of 0.5 /
// 0.75, about 0.67.
void PixelCanvas::blendPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a <= 0.0f) return;
    Color& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    float a = c.a + d.a * (1.0f - c.a);
    if (a <= 1e-6f) {
        d = Color::clear();
        return;
    }
    d.r = (c.r * c.a + d.r * d.a * (1.0f - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1.0f - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1.0f - c.a)) / a;
    // Written last because the three colour lines still need the old alpha.
    d.a = a;
}

Color PixelCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

// Overwrites without blending, alpha included, and ignores positions outside the canvas.
void PixelCanvas::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

// Passes raw column and row, counted from the top, and ignores the transform. The result replaces
// the pixel, so fn can also lower alpha or erase, which blending cannot do.
void PixelCanvas::mapPixels(const std::function<Color(int, int, Color)>& fn) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Color& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
            p = fn(x, y, p);
        }
}

void PixelCanvas::copyTo(Texture& texture, int dx, int dy) const {
    copyTo(texture.editPixels(), texture.width(), texture.height(), dx, dy);
}

// Places the canvas with its top left corner at (dx, dy) and clips what falls outside the image.
// Pixels are overwritten, so transparent ones erase what was there. out must already hold
// imageWidth * imageHeight * 4 bytes.
void PixelCanvas::copyTo(std::vector<std::uint8_t>& out, int imageWidth, int imageHeight, int dx, int dy) const {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(mathf::clamp01(v) * 255.0f)); };
    for (int y = 0; y < height_; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= imageHeight) continue;
        for (int x = 0; x < width_; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= imageWidth) continue;
            const Color& c = pixels_[static_cast<std::size_t>(y) * width_ + x];
            std::size_t i = (static_cast<std::size_t>(ty) * imageWidth + tx) * 4;
            out[i] = byte(c.r);
            out[i + 1] = byte(c.g);
            out[i + 2] = byte(c.b);
            out[i + 3] = byte(c.a);
        }
    }
}

std::shared_ptr<Texture> PixelCanvas::toTexture(const std::string& name) const {
    auto t = std::make_shared<Texture>(name, width_, height_);
    copyTo(*t, 0, 0);
    return t;
}

}  // namespace qm
