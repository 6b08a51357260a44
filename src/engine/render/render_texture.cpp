#include "engine/render/render_texture.h"

#include <algorithm>
#include <atomic>

namespace qm {

namespace {
// Ids only label targets in logs and tests; an atomic counter keeps them unique across worlds.
std::uint64_t nextTargetId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(depthBits), name_(std::move(name)),
      id_(nextTargetId()) {}

std::unique_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits) {
    return std::make_unique<RenderTexture>(width, height, depthBits);
}

}  // namespace qm
