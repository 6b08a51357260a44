#include "game/presentation/fade_script.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/routine/routine.h"

namespace {
constexpr float kInterval = 0.02f;
constexpr float kAlphaStep = 0.05f;
}  // namespace

void FadeScript::start() {
    Fade();
    invokeRepeating([this] { Fade(); }, kInterval, kInterval);
}

// A negative alpha would darken what lies behind, so the fade ends at clear.
void FadeScript::Fade() {
    if (auto* sprite = getComponent<qm::SpriteRenderer>()) sprite->color.a = std::max(0.0f, sprite->color.a - kAlphaStep);
}
