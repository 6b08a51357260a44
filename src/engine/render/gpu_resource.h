#pragma once

namespace qm {

// The graphics-device side of a texture, shader or render target, created by a backend.
// Owned by the engine object it mirrors, so releasing the object releases the device copy.
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

}  // namespace qm
