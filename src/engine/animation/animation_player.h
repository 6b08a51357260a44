#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_sampler.h"
#include "engine/core/component.h"

namespace qm {

// Plays one clip on its object. Per-frame updating can be switched off so that its owner
// steps it by hand, for instance once per physics step for an authored platform path that
// the character must see move in whole steps.
class AnimationPlayer final : public Component {
    QM_COMPONENT(AnimationPlayer)

public:
    AnimationClip clip;
    float speed = 1.0f;
    bool playing = true;
    bool perFrameUpdate = true;

    // Moves the clip on by `seconds` (times `speed`) and applies the pose, playing or not.
    void advance(float seconds);
    void setPerFrameUpdate(bool on) { perFrameUpdate = on; }
    // Seconds into the clip; setting it applies the pose at once.
    float playbackTime() const { return time_; }
    void setPlaybackTime(float seconds);
    float length() const;
    float normalizedTime() const;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

private:
    void applyPose();

    float time_ = 0.0f;
    ClipSampler sampler_;
};

}  // namespace qm
