/*
 * Keeps a clock in seconds, turns it into a frame number of the named clip and hands that frame to
 * the SpriteRenderer on the same object. play() resets the clock and update() advances it while
 * playing; both, like start(), end in show(), which looks up clip and renderer afresh.
 */
#include "engine/render/sprite_animation_player.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace qm {

void SpriteAnimationPlayer::visitFields(FieldVisitor& v) {
    v.field("clip", clip, "sprite library clip");
    v.field("speed", speed);
    v.field("loop", loop);
    v.field("playing", playing);
}

bool SpriteAnimationPlayer::hasClip(const std::string& name) {
    return SpriteLibrary::of(world()).clip(name) != nullptr;
}

bool SpriteAnimationPlayer::play(const std::string& name) {
    if (!hasClip(name)) return false;
    clip = name;
    time_ = 0.0f;
    frame_ = 0;
    playing = true;
    show();
    return true;
}

void SpriteAnimationPlayer::start() { show(); }

void SpriteAnimationPlayer::update() {
    if (!playing) return;
    time_ += time().deltaTime() * speed;
    show();
}

void SpriteAnimationPlayer::show() {
    const SpriteLibrary::Clip* c = SpriteLibrary::of(world()).clip(clip);
    SpriteRenderer* r = getComponent<SpriteRenderer>();
    if (!c || !r || c->frames.empty()) return;
    int n = static_cast<int>(c->frames.size());
    int f = static_cast<int>(std::floor(time_ * c->framesPerSecond));
    // The double modulo keeps a negative speed looping: with 4 frames, f = -1 gives (-1 + 4) % 4 =
    // 3. Without loop the frame holds at either end.
    frame_ = loop ? ((f % n) + n) % n : std::min(std::max(f, 0), n - 1);
    r->setSprite(c->frames[static_cast<std::size_t>(frame_)]);
}

}  // namespace qm
