/*
 * Plays a single clip by keeping a running time and handing it to a ClipSampler. awake(),
 * advance() and setPlaybackTime() all end in applyPose(), so the object shows the new time at
 * once. The time is not wrapped here; the sampler folds it into the clip, so normalizedTime() can
 * pass 1.
 */
#include "engine/animation/animation_player.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/procedural/sprite_library.h"

namespace qm {

void AnimationPlayer::visitFields(FieldVisitor& v) {
    clip.visitFields(v);
    v.field("speed", speed);
    v.field("playing", playing);
    v.field("perFrameUpdate", perFrameUpdate, "off: the owner advances it by hand");
}

void AnimationPlayer::awake() { applyPose(); }

void AnimationPlayer::update() {
    if (perFrameUpdate && playing) advance(time().deltaTime());
}

void AnimationPlayer::advance(float seconds) {
    // A negative step counts as zero.
    time_ += std::max(seconds, 0.0f) * speed;
    applyPose();
}

void AnimationPlayer::setPlaybackTime(float seconds) {
    time_ = std::max(seconds, 0.0f);
    applyPose();
}

float AnimationPlayer::length() const {
    return clip.duration(clip.clip.empty() ? nullptr : &SpriteLibrary::of(world()));
}

float AnimationPlayer::normalizedTime() const {
    const float l = length();
    return l > 0.0f ? time_ / l : 0.0f;
}

void AnimationPlayer::applyPose() { sampler_.apply(clip, gameObject(), time_); }

}  // namespace qm
