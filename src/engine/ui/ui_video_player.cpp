/*
 * Plays a clip by adding up unscaled time and writing the name of the current sprite to the
 * UiImage on the same object, which looks it up when it next draws. play and update both end in
 * showFrame, which derives the frame from the total time, so a slow update skips frames instead of
 * slowing the clip.
 */
#include "engine/ui/ui_video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/ui/ui_image.h"

namespace qm {

void UiVideoPlayer::visitFields(FieldVisitor& v) {
    v.field("clip", clip, "frames are the sprites \"<clip>_0\" to \"<clip>_<frameCount - 1>\"");
    v.field("frameCount", frameCount);
    v.field("framesPerSecond", framesPerSecond);
    v.field("loop", loop);
    v.field("playOnAwake", playOnAwake, "starts whenever the object becomes active");
}

void UiVideoPlayer::onEnable() {
    if (playOnAwake) play();
}

void UiVideoPlayer::play() {
    if (!playing_) time_ = 0.0;
    playing_ = true;
    showFrame();
}

void UiVideoPlayer::stop() {
    playing_ = false;
    time_ = 0.0;
    frame_ = 0;
}

void UiVideoPlayer::update() {
    if (!playing_) return;
    time_ += Component::time().unscaledDeltaTime();
    showFrame();
}

void UiVideoPlayer::showFrame() {
    // At least 1, since the loop divides by it.
    const int count = std::max(frameCount, 1);
    const double fps = framesPerSecond > 0.0f ? framesPerSecond : 8.0;
    // A hair over, so that frame k shows at k / fps despite rounding in the summed time.
    long long k = static_cast<long long>(std::floor(time_ * fps + 1e-6));
    // At 8 frames per second, 1.5 seconds gives k = 12; a clip of 10 frames then shows frame 2
    // when looping and otherwise holds frame 9.
    if (loop) k %= count;
    else k = std::min<long long>(k, count - 1);
    frame_ = static_cast<int>(k);
    if (UiImage* image = getComponent<UiImage>()) image->sprite = clip + "_" + std::to_string(frame_);
}

}  // namespace qm
