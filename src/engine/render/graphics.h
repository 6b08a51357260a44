#pragma once

namespace qm {

class Material;
class RenderTexture;

// Drawing helpers for image passes.
class Graphics {
public:
    // Draws `src` over the whole of `dst` through `material` (its shader reads "_MainTex"),
    // or copies it unchanged when there is no material or its shader cannot run. Works on
    // the backend `src` lives on; a target not used yet joins it.
    static void blit(RenderTexture& src, RenderTexture& dst, const Material* material = nullptr);
};

}  // namespace qm
