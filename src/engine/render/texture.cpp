/*
 * Holds RGBA bytes, four to a pixel, that may be filled late. A texture built with a painter has
 * no pixels until something reads or edits them; paint() then runs the painter once and drops it.
 * Changes to the pixels, filter, wrap or mipmapping raise version_, which lets a holder of a copy
 * notice that it is stale. Changes to the pixels also reset the remembered answer of opaque().
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

Texture::Texture(std::string name, int width, int height, Painter painter)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)), painter_(std::move(painter)) {}

void Texture::paint() const {
    if (!painter_) return;
    Painter painter = std::move(painter_);
    // Cleared before the painter runs, so reading this texture from inside it does not start the
    // painting again.
    painter_ = nullptr;
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    painter(pixels_);
}

void Texture::adoptPixels(std::vector<std::uint8_t> rgba) {
    // Short data is padded with zeros and long data cut, which keeps the buffer in step with the
    // texture's size.
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4, 0);
    pixels_ = std::move(rgba);
    painter_ = nullptr;
    ++version_;
    opaque_ = -1;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    paint();
    return pixels_;
}

std::vector<std::uint8_t>& Texture::editPixels() {
    paint();
    // Raised when the reference is handed out, so writes through a reference kept for later go
    // unnoticed; call this again for each round of edits.
    ++version_;
    opaque_ = -1;
    return pixels_;
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // A waiting painter must run first, or its later run would wipe out this pixel.
    paint();
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = toByte(c.r);
    pixels_[i + 1] = toByte(c.g);
    pixels_[i + 2] = toByte(c.b);
    pixels_[i + 3] = toByte(c.a);
    ++version_;
    opaque_ = -1;
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    paint();
    std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::setFilter(FilterMode f) {
    if (f == filter_) return;
    filter_ = f;
    ++version_;
}

void Texture::setMipmapped(bool m) {
    if (m == mipmapped_) return;
    mipmapped_ = m;
    ++version_;
}

bool Texture::opaque() const {
    // -1 means not yet known; the scan's answer is kept until the pixels change.
    if (opaque_ < 0) {
        const std::vector<std::uint8_t>& p = pixels();
        bool all = true;
        for (std::size_t i = 3; i < p.size() && all; i += 4) all = p[i] == 255;
        opaque_ = all ? 1 : 0;
    }
    return opaque_ == 1;
}

bool Texture::rowsOpaque(int first, int last) const {
    // Both rows are included, and an empty or outside range counts as not opaque.
    if (first < 0 || last >= height_ || first > last) return false;
    const std::vector<std::uint8_t>& p = pixels();
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (std::size_t i = first * row + 3; i < (last + 1) * row; i += 4)
        if (p[i] != 255) return false;
    return true;
}

void Texture::setWrap(WrapMode w) {
    if (w == wrap_) return;
    wrap_ = w;
    ++version_;
}

}  // namespace qm
