#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gpu_resource.h"

namespace qm {

enum class FilterMode { Point, Bilinear, Trilinear };
// RepeatHorizontal tiles sideways only, so a backdrop strip's top edge stays clean.
enum class WrapMode { Clamp, Repeat, RepeatHorizontal };

// An RGBA8 image kept in memory; a backend uploads it on first use and again whenever
// `version()` changes. Row 0 is the top of the image.
//
// Generated art paints on demand: a texture with a painter has no pixels until something
// reads them, so a run that never draws (headless) never paints.
class Texture {
public:
    // Fills `rgba` (width x height x 4 bytes, zeroed) with the image.
    using Painter = std::function<void(std::vector<std::uint8_t>& rgba)>;

    Texture(std::string name, int width, int height);
    Texture(std::string name, int width, int height, Painter painter);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const;
    std::vector<std::uint8_t>& editPixels();  // bumps the version
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    // Whether the pixels exist (a painter that has not run yet leaves them absent).
    bool painted() const { return !painter_; }
    // Runs a pending painter now; a no-op once painted. Distinct textures may paint on
    // different threads at the same time.
    void paint() const;
    // Takes finished pixels (from a cache, say) in place of the painter.
    void adoptPixels(std::vector<std::uint8_t> rgba);

    FilterMode filter() const { return filter_; }
    void setFilter(FilterMode f);
    // False for an image only ever drawn larger than painted (a stretched backdrop): its
    // smaller levels would never be read, and a sampler without them is cheaper. A
    // trilinear filter then samples as bilinear does.
    bool mipmapped() const { return mipmapped_; }
    void setMipmapped(bool m);
    // Whether every pixel is fully opaque, so that drawing it over anything needs no blend.
    bool opaque() const;
    // Whether every pixel of rows [first, last] is fully opaque (false for rows outside).
    bool rowsOpaque(int first, int last) const;
    WrapMode wrap() const { return wrap_; }
    void setWrap(WrapMode w);
    std::uint64_t version() const { return version_; }

    // Backend bookkeeping.
    GpuResource* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuResource> g) const { gpu_ = std::move(g); }
    std::uint64_t uploadedVersion() const { return uploaded_; }
    void markUploaded() const { uploaded_ = version_; }

private:
    std::string name_;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable Painter painter_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    bool mipmapped_ = true;
    mutable int opaque_ = -1;  // unknown until asked, -1 again after a change
    std::uint64_t version_ = 1;
    mutable std::uint64_t uploaded_ = 0;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace qm
