#pragma once

#include <string>

#include "engine/core/component.h"

namespace qm {

class SpriteRenderer;

// Plays a clip of the sprite library ("Idle", "Run", ...) on the SpriteRenderer of its
// object: frame after frame at the clip's rate times `speed`, looping unless told not to.
class SpriteAnimationPlayer final : public Component {
    QM_COMPONENT(SpriteAnimationPlayer)

public:
    std::string clip = "Idle";
    float speed = 1.0f;
    bool loop = true;
    bool playing = true;

    // Starts `name` from its first frame; false (and nothing changes) when there is no such clip.
    bool play(const std::string& name);
    bool hasClip(const std::string& name);
    const std::string& currentClip() const { return clip; }
    int currentFrame() const { return frame_; }

    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void show();
    float time_ = 0.0f;
    int frame_ = 0;
};

}  // namespace qm
