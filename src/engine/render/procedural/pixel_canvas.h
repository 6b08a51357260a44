#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace qm {

class Texture;

// A float RGBA image (straight alpha, y down) that procedural art paints with
// anti-aliased signed-distance shapes. Shapes are given in a local frame set by
// `setTransform` (origin, rotation in degrees counter-clockwise, uniform scale), in pixels,
// with y pointing up so art reads like the world.
class PixelCanvas {
public:
    PixelCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Local frame: local (0, 0) at canvas pixel `origin` (y up from the bottom edge).
    void setTransform(Vec2 origin, float degrees = 0.0f, float scale = 1.0f);
    void setTransform(Vec2 origin, float degrees, Vec2 scale);
    Vec2 toCanvas(Vec2 local) const;

    // Paints `color` (or `shade(localPoint)`) where the distance `sdf(localPoint)` (pixels,
    // negative inside) is below zero, over the local bounds [lo, hi].
    using Sdf = std::function<float(Vec2)>;
    using Shade = std::function<Color(Vec2)>;
    void fill(const Sdf& sdf, Vec2 lo, Vec2 hi, const Shade& shade, float softness = 1.0f);
    void fill(const Sdf& sdf, Vec2 lo, Vec2 hi, Color color, float softness = 1.0f);

    void circle(Vec2 c, float r, Color color, float softness = 1.0f);
    void ellipse(Vec2 c, Vec2 radii, Color color, float softness = 1.0f);
    // A segment with round ends, its radius varying linearly from ra to rb.
    void capsule(Vec2 a, Vec2 b, float ra, float rb, Color color, float softness = 1.0f);
    void roundedRect(Vec2 center, Vec2 halfSize, float radius, Color color, float softness = 1.0f);
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color, float softness = 1.0f);
    // A radial glow: alpha falls off smoothly from the centre to radius r.
    void glow(Vec2 c, float r, Color color);
    // A quadratic curve drawn as a tapering stroke.
    void curve(Vec2 a, Vec2 control, Vec2 b, float wa, float wb, Color color, int segments = 12);

    // Straight-alpha "over" of one pixel (canvas coordinates, y down).
    void blendPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // Multiplies alpha by a factor per pixel (used to carve holes and fades).
    void mapPixels(const std::function<Color(int x, int y, Color)>& fn);

    // Copies the image into a texture region (texture pixels, y down).
    void copyTo(Texture& texture, int dx, int dy) const;
    // The same into RGBA8 bytes of an image `imageWidth` x `imageHeight`.
    void copyTo(std::vector<std::uint8_t>& rgba, int imageWidth, int imageHeight, int dx, int dy) const;
    std::shared_ptr<Texture> toTexture(const std::string& name) const;

private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
    Vec2 origin_{};
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    Vec2 scale_{1.0f, 1.0f};
};

// Signed distances used by the art (pixels, negative inside).
namespace sdf {
float circle(Vec2 p, Vec2 c, float r);
float ellipse(Vec2 p, Vec2 c, Vec2 radii);
float segment(Vec2 p, Vec2 a, Vec2 b, float ra, float rb);
float roundedBox(Vec2 p, Vec2 c, Vec2 halfSize, float r);
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
}  // namespace sdf

}  // namespace qm
