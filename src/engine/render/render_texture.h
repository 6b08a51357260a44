#pragma once

#include <memory>
#include <string>

#include "engine/render/gpu_resource.h"

namespace qm {

class RenderBackend;

// An off-screen colour target the camera and image passes draw into. Made by the renderer
// for the camera, or by code (`create`) for its own passes; the device side is made by the
// backend on first use and released with this object.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits = 0, std::string name = "RenderTexture");
    static std::unique_ptr<RenderTexture> create(int width, int height, int depthBits = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depth_; }
    const std::string& name() const { return name_; }
    // Unique per live target; names it in backend logs.
    std::uint64_t id() const { return id_; }

    // The backend this target lives on; set by the first backend that uses it.
    RenderBackend* backend() const { return backend_; }
    void bindBackend(RenderBackend* b) const { backend_ = b; }

    GpuResource* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuResource> g) const { gpu_ = std::move(g); }

    // Made at run time and never saved.
    bool hideAndDontSave = false;

private:
    int width_;
    int height_;
    int depth_;
    std::string name_;
    std::uint64_t id_;
    mutable RenderBackend* backend_ = nullptr;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace qm
