#include "engine/render/image_pass_chain.h"

#include "engine/core/game_object.h"

namespace qm {

std::vector<Component*> ImagePassChain::passesOf(const GameObject& cameraObject) {
    std::vector<Component*> out;
    for (const auto& c : cameraObject.components())
        if (c->hasImagePass() && c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

RenderTexture& ImagePassChain::run(const GameObject& cameraObject, RenderTexture& source, RenderTexture& spare) {
    RenderTexture* src = &source;
    RenderTexture* dst = &spare;
    for (Component* pass : passesOf(cameraObject)) {
        pass->onRenderImage(*src, *dst);
        std::swap(src, dst);
    }
    return *src;
}

}  // namespace qm
