/*
 * Runs a camera object's image passes one after another, swapping two targets between them. The
 * listing and the yes-or-no test repeat one condition, which has to stay the same in both.
 */
#include "engine/render/image_pass_chain.h"

#include "engine/core/game_object.h"

namespace qm {

std::vector<Component*> ImagePassChain::passesOf(const GameObject& cameraObject) {
    std::vector<Component*> out;
    for (const auto& c : cameraObject.components())
        if (c->hasImagePass() && c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

bool ImagePassChain::anyPass(const GameObject& cameraObject) {
    for (const auto& c : cameraObject.components())
        if (c->hasImagePass() && c->isActiveAndEnabled()) return true;
    return false;
}

RenderTexture& ImagePassChain::run(const GameObject& cameraObject, RenderTexture& source, RenderTexture& spare) {
    // dst is always one of the two chain targets and never the current source.
    RenderTexture* src = &source;
    RenderTexture* dst = &spare;
    // Three plain passes go source to spare, spare to source, source to spare. A pass with its own
    // result leaves `dst` unused, so the next pass writes there.
    for (Component* pass : passesOf(cameraObject)) {
        pass->onRenderImage(*src, *dst);
        if (RenderTexture* own = pass->imagePassResult()) {
            src = own;
            continue;
        }
        src = dst;
        dst = dst == &source ? &spare : &source;
    }
    return *src;
}

}  // namespace qm
