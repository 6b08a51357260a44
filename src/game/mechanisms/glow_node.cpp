/*
 * Steps one light through fade in, hold and fade out, reading the alpha back from the first glow
 * instead of keeping it in a field. The changing value gates the whole update, and stage picks the
 * phase within it. ResetStart has to run before a fade can show, because it fills the glow list
 * that Alpha and WriteAlpha work on.
 */
#include "game/mechanisms/glow_node.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/field_visitor.h"
#include "engine/render/sprite_glow.h"
#include "game/collision/step_time.h"

void GlowNode::visitFields(qm::FieldVisitor& v) {
    v.field("changing", changing, "0 waiting, 1 running its cycle, 3 finished");
    v.field("stage", stage, "0 fading in, 1 holding, 2 fading out, 3 done");
    v.field("waitTime", waitTime, "Seconds of full glow");
    v.field("changeSpeed", changeSpeed, "Glow alpha change per frame");
}

void GlowNode::TurnOn() {
    // Leaves the alpha alone: a reset or a finished cycle has already brought it to 0.
    changing = 1;
    stage = 0;
}

void GlowNode::ResetStart() {
    // Emptied first, so repeated resets do not list a glow twice.
    sprite.clear();
    for (qm::SpriteGlow* glow : gameObject().getComponentsInChildren<qm::SpriteGlow>()) sprite.emplace_back(glow);
    changing = 0;
    WriteAlpha(0.0f);
}

float GlowNode::Alpha() const {
    const qm::SpriteGlow* first = sprite.empty() ? nullptr : sprite.front().get();
    return first ? first->glowColor.a : 0.0f;
}

void GlowNode::WriteAlpha(float a_Alpha) {
    const qm::SpriteGlow* first = sprite.empty() ? nullptr : sprite.front().get();
    if (!first) return;
    qm::Color c = first->glowColor;
    c.a = a_Alpha;
    for (const qm::Ref<qm::SpriteGlow>& glow : sprite)
        if (qm::SpriteGlow* g = glow.get()) g->setGlowColor(c);
}

void GlowNode::update() {
    if (changing != 1) return;
    const float now = time().time();
    float a = Alpha();
    switch (stage) {
        case 0:
            a += changeSpeed;
            WriteAlpha(a);
            // A step can overshoot, so the end value is written exactly: at 0.3 a frame the fourth
            // step reaches about 1.2 and is set back to 1.
            if (a >= 1.0f) {
                WriteAlpha(1.0f);
                tempTime = now;
                stage = 1;
            }
            break;
        case 1:
            if (StepTime::ElapsedBeyond(now - tempTime, waitTime)) {
                tempTime = now;
                stage = 2;
            }
            break;
        case 2:
            a -= changeSpeed;
            WriteAlpha(a);
            if (a <= 0.0f) {
                WriteAlpha(0.0f);
                // From here the early return holds the node still until TurnOn or a reset.
                changing = 3;
                stage = 3;
                tempTime = now;
            }
            break;
        default:
            break;
    }
}
