/*
 * Fills in what a clip's data leaves open: how many frames it has, how fast they run and how long
 * it lasts. duration() builds on frameCount() and frameRate(), and ClipSampler uses all three, so
 * the length that players measure fits the frames it draws.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/render/procedural/sprite_library.h"

namespace qm {

namespace {

constexpr float kListFrameRate = 8.0f;

const SpriteLibrary::Clip* libraryClip(const AnimationClip& c, SpriteLibrary* library) {
    return library && !c.clip.empty() ? library->clip(c.clip) : nullptr;
}

}  // namespace

void AnimationClip::visitFields(FieldVisitor& v) {
    v.field("clip", clip, "sprite library clip shown frame by frame");
    v.field("frames", frames, "sprite names shown in turn (instead of a clip)");
    v.field("framesPerSecond", framesPerSecond, "0: the clip's own rate");
    v.field("length", length, "seconds; 0: from the frames or curves");
    v.field("loop", loop);
    v.field("curves", curves);
}

float AnimationClip::frameRate(SpriteLibrary* library) const {
    if (framesPerSecond > 0.0f) return framesPerSecond;
    if (const SpriteLibrary::Clip* c = libraryClip(*this, library)) return c->framesPerSecond;
    return kListFrameRate;
}

int AnimationClip::frameCount(SpriteLibrary* library) const {
    if (!frames.empty()) return static_cast<int>(frames.size());
    if (const SpriteLibrary::Clip* c = libraryClip(*this, library)) return static_cast<int>(c->frames.size());
    // A clip name that is not resolved counts as one frame, as ClipSampler then shows the name
    // itself as a sprite.
    return clip.empty() ? 0 : 1;
}

float AnimationClip::duration(SpriteLibrary* library) const {
    if (length > 0.0f) return length;
    const int n = frameCount(library);
    if (n > 0) return static_cast<float>(n) / frameRate(library);
    float end = 0.0f;
    for (const PropertyCurve& c : curves)
        if (!c.curve.keys.empty()) end = std::max(end, c.curve.keys.back().time);
    // Keys that all sit at time 0 also give one second, because ClipSampler::apply() takes the
    // time modulo this length.
    return end > 0.0f ? end : 1.0f;
}

}  // namespace qm
