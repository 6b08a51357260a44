#include "engine/animation/clip_sampler.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/box_visual.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"

namespace qm {

namespace {

void setAlpha(GameObject& go, float alpha) {
    for (auto* r : go.getComponents<SpriteRenderer>()) r->color.a = alpha;
    for (auto* r : go.getComponents<TextMesh>()) r->color.a = alpha;
    for (auto* r : go.getComponents<ScreenText>()) r->color.a = alpha;
    for (auto* r : go.getComponents<BoxVisual>()) r->color.a = alpha;
}

void setProperty(Transform& t, AnimatedProperty property, float value) {
    switch (property) {
        case AnimatedProperty::PositionX:
        case AnimatedProperty::PositionY:
        case AnimatedProperty::PositionZ: {
            Vec3 p = t.localPosition();
            p[static_cast<int>(property) - static_cast<int>(AnimatedProperty::PositionX)] = value;
            t.setLocalPosition(p);
            break;
        }
        case AnimatedProperty::ScaleX:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::ScaleZ: {
            Vec3 s = t.localScale();
            s[static_cast<int>(property) - static_cast<int>(AnimatedProperty::ScaleX)] = value;
            t.setLocalScale(s);
            break;
        }
        case AnimatedProperty::ColorAlpha:
            setAlpha(t.gameObject(), value);
            break;
    }
}

}  // namespace

void ClipSampler::forget() {
    shownClip_ = nullptr;
    shownFrame_ = -1;
}

void ClipSampler::apply(const AnimationClip& clip, GameObject& root, float seconds) {
    SpriteLibrary* library = clip.clip.empty() ? nullptr : &Renderer::of(root.world()).sprites();
    const float length = clip.duration(library);
    float local = std::max(seconds, 0.0f);
    if (clip.loop)
        local = std::fmod(local, length);
    else
        local = std::min(local, length);
    if (clip.hasFrames()) applyFrame(clip, root, local);
    applyCurves(clip, root, local);
}

void ClipSampler::applyFrame(const AnimationClip& clip, GameObject& root, float local) {
    SpriteRenderer* renderer = root.getComponent<SpriteRenderer>();
    if (!renderer) return;
    SpriteLibrary* library = clip.clip.empty() ? nullptr : &Renderer::of(root.world()).sprites();
    const int count = clip.frameCount(library);
    if (count <= 0) return;
    const int frame = std::clamp(static_cast<int>(std::floor(local * clip.frameRate(library))), 0, count - 1);
    if (&clip == shownClip_ && frame == shownFrame_) return;
    shownClip_ = &clip;
    shownFrame_ = frame;
    if (!clip.frames.empty()) {
        renderer->setSprite(clip.frames[static_cast<std::size_t>(frame)]);
    } else if (const SpriteLibrary::Clip* c = library->clip(clip.clip); c && !c->frames.empty()) {
        renderer->setSprite(c->frames[static_cast<std::size_t>(frame)]);
    } else {
        renderer->setSprite(clip.clip);
    }
}

void ClipSampler::applyCurves(const AnimationClip& clip, GameObject& root, float local) const {
    for (const PropertyCurve& c : clip.curves) {
        Transform* target = c.path.empty() ? &root.transform() : root.transform().find(c.path);
        if (target) setProperty(*target, c.property, c.curve.evaluate(local));
    }
}

}  // namespace qm
