/*
 * Puts a clip's state at a given time onto an object. apply() folds the time into the clip's
 * length, then applyFrame() picks the sprite and applyCurves() writes the keyed properties. The
 * static read() and write() also serve the state machine, which saves and restores properties
 * through them. The only memory kept is the clip and frame shown last, which spares setting the
 * same sprite again.
 */
#include "engine/animation/clip_sampler.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/box_visual.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/render/screen_text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_group.h"

namespace qm {

namespace {

void setAlpha(GameObject& go, float alpha) {
    for (auto* r : go.getComponents<SpriteRenderer>()) r->color.a = alpha;
    for (auto* r : go.getComponents<TextMesh>()) r->color.a = alpha;
    for (auto* r : go.getComponents<ScreenText>()) r->color.a = alpha;
    for (auto* r : go.getComponents<BoxVisual>()) r->color.a = alpha;
    // A UI group fades everything below it; without one the element's own graphics fade.
    if (auto* g = go.getComponent<UiGroup>()) g->alpha = alpha;
    else
        for (auto* r : go.getComponents<UiGraphic>()) r->color.a = alpha;
}

// Treats the object as having one alpha, taken from the first kind of component found, with the
// group ahead of single graphics as in setAlpha(). False, with `out` untouched, when there is
// none.
bool getAlpha(const GameObject& go, float& out) {
    if (auto* r = go.getComponent<SpriteRenderer>()) out = r->color.a;
    else if (auto* t = go.getComponent<TextMesh>()) out = t->color.a;
    else if (auto* st = go.getComponent<ScreenText>()) out = st->color.a;
    else if (auto* b = go.getComponent<BoxVisual>()) out = b->color.a;
    else if (auto* g = go.getComponent<UiGroup>()) out = g->alpha;
    else if (auto* u = go.getComponent<UiGraphic>()) out = u->color.a;
    else return false;
    return true;
}

// Gives the vector index by distance from the X entry, so PositionY gives 1. This needs X, Y and Z
// to stay next to each other in the enum.
int axisOf(AnimatedProperty p, AnimatedProperty first) { return static_cast<int>(p) - static_cast<int>(first); }

// Holds only while the position entries come first in the enum.
bool isPosition(AnimatedProperty p) { return p <= AnimatedProperty::PositionZ; }

// An empty path means the root itself; callers check the result for null.
Transform* targetOf(GameObject& root, const std::string& path) {
    return path.empty() ? &root.transform() : root.transform().find(path);
}

}  // namespace

bool ClipSampler::read(GameObject& root, const std::string& path, AnimatedProperty property, float& out) {
    Transform* t = targetOf(root, path);
    if (!t) return false;
    if (property == AnimatedProperty::ColorAlpha) return getAlpha(t->gameObject(), out);
    out = isPosition(property) ? t->localPosition()[axisOf(property, AnimatedProperty::PositionX)]
                               : t->localScale()[axisOf(property, AnimatedProperty::ScaleX)];
    return true;
}

void ClipSampler::write(GameObject& root, const std::string& path, AnimatedProperty property, float value) {
    Transform* t = targetOf(root, path);
    if (!t) return;
    // Alpha is handled first because the last branch takes whatever is left to be a scale.
    if (property == AnimatedProperty::ColorAlpha) {
        setAlpha(t->gameObject(), value);
    } else if (isPosition(property)) {
        // Changes one axis in a copy and keeps the other two, so separate curves for X and Y add
        // up to one movement.
        Vec3 p = t->localPosition();
        p[axisOf(property, AnimatedProperty::PositionX)] = value;
        t->setLocalPosition(p);
    } else {
        Vec3 s = t->localScale();
        s[axisOf(property, AnimatedProperty::ScaleX)] = value;
        t->setLocalScale(s);
    }
}

void ClipSampler::forget() {
    shownClip_ = nullptr;
    shownFrame_ = -1;
}

void ClipSampler::apply(const AnimationClip& clip, GameObject& root, float seconds) {
    SpriteLibrary* library = clip.clip.empty() ? nullptr : &SpriteLibrary::of(root.world());
    const float length = clip.duration(library);
    float local = std::max(seconds, 0.0f);
    // At 5 seconds, a 2 second clip that loops shows second 1, and one that does not stays at
    // second 2.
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
    SpriteLibrary* library = clip.clip.empty() ? nullptr : &SpriteLibrary::of(root.world());
    const int count = clip.frameCount(library);
    if (count <= 0) return;
    // The clamp holds the last frame: 4 frames at 8 per second end at 0.5 seconds, where 0.5 * 8 =
    // 4 is brought back to 3. It also holds that frame when an explicit length outlasts the
    // frames.
    const int frame = std::clamp(static_cast<int>(std::floor(local * clip.frameRate(library))), 0, count - 1);
    // Clips are told apart by address, and a sprite set by other code stays until the frame
    // changes or forget() is called.
    if (&clip == shownClip_ && frame == shownFrame_) return;
    shownClip_ = &clip;
    shownFrame_ = frame;
    // With an empty list the clip must have a name, as apply() checks hasFrames(), so `library` is
    // set in the next branch.
    if (!clip.frames.empty()) {
        renderer->setSprite(clip.frames[static_cast<std::size_t>(frame)]);
    } else if (const SpriteLibrary::Clip* c = library->clip(clip.clip); c && !c->frames.empty()) {
        renderer->setSprite(c->frames[static_cast<std::size_t>(frame)]);
    } else {
        renderer->setSprite(clip.clip);
    }
}

void ClipSampler::applyCurves(const AnimationClip& clip, GameObject& root, float local) const {
    // Written on each call, even when the time has not moved; curves whose path is not found are
    // skipped by write().
    for (const PropertyCurve& c : clip.curves) write(root, c.path, c.property, c.curve.evaluate(local));
}

}  // namespace qm
