#include "engine/render/graphics.h"

#include "engine/render/render_backend.h"
#include "engine/render/render_texture.h"

namespace qm {

void Graphics::blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
    RenderBackend* backend = src.backend() ? src.backend() : dst.backend();
    if (!backend) return;  // neither target was ever drawn: nothing to copy
    backend->blit(src, &dst, material, dst.width(), dst.height());
}

}  // namespace qm
