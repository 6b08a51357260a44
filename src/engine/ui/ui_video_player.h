#pragma once

#include <string>

#include "engine/core/component.h"

namespace qm {

// Plays a sequence of generated frames on the UI image of its object, like a video: frame
// k of clip "C" is the sprite "C_k", `frameCount` frames at `framesPerSecond`, looping or
// holding the last frame. It runs on real time, so a paused game does not stop it.
class UiVideoPlayer final : public Component {
    QM_COMPONENT(UiVideoPlayer)

public:
    std::string clip;
    int frameCount = 1;
    float framesPerSecond = 8.0f;
    bool loop = true;
    bool playOnAwake = true;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }
    double time() const { return time_; }

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

private:
    void showFrame();

    bool playing_ = false;
    double time_ = 0.0;
    int frame_ = 0;
};

}  // namespace qm
