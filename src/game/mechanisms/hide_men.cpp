/*
 * Cycles one glow's alpha through four phases, reading the current value back from the glow at
 * every step. The fades advance by a fixed amount per physics step, while the rests go by elapsed
 * time. Each phase change stamps tempTime anew, so a rest is measured from its own beginning.
 */
#include "game/mechanisms/hide_men.h"

#include "engine/core/time.h"
#include "engine/data/field_visitor.h"
#include "engine/render/sprite_glow.h"
#include "game/collision/step_time.h"

namespace {

// A full fade takes about 100 physics steps, whatever waitTime is.
constexpr float kFadeStep = 0.01f;

}  // namespace

void HideMen::visitFields(qm::FieldVisitor& v) {
    v.field("sprite", sprite, "The fading glow");
    v.field("waitTime", waitTime, "Seconds of each resting phase");
    v.field("autoStart", autoStart, "The cycle runs");
    v.field("stage", stage, "Phase to start in: 0 rest dark, 1 fade in, 2 rest lit, 3 fade out");
}

// If the cycle starts in a rest, that rest counts from creation, not from the moment autoStart is
// set.
void HideMen::awake() { tempTime = time().time(); }

// Needs an assigned sprite; physicsStep checks for it before calling.
void HideMen::SetAlpha(float a_Alpha) {
    qm::SpriteGlow* glow = sprite.get();
    qm::Color c = glow->getGlowColor();
    c.a = a_Alpha;
    glow->setGlowColor(c);
}

void HideMen::physicsStep() {
    qm::SpriteGlow* glow = sprite.get();
    if (!autoStart || !glow || stage < 0 || stage > 3) return;
    const float now = time().time();
    float a = glow->getGlowColor().a;
    switch (stage) {
        case 0:
            if (StepTime::ElapsedBeyond(now - tempTime, waitTime)) {
                stage = 1;
                tempTime = now;
            }
            break;
        case 1:
            a += kFadeStep;
            SetAlpha(a);
            // Summed hundredths need not hit 1 exactly, hence the >= test and the exact value
            // written after it.
            if (a >= 1.0f) {
                SetAlpha(1.0f);
                stage = 2;
                tempTime = now;
            }
            break;
        case 2:
            if (StepTime::ElapsedBeyond(now - tempTime, waitTime)) {
                stage = 3;
                tempTime = now;
            }
            break;
        case 3:
            a -= kFadeStep;
            SetAlpha(a);
            if (a <= 0.0f) {
                SetAlpha(0.0f);
                stage = 0;
                tempTime = now;
            }
            break;
        default:
            break;
    }
}
