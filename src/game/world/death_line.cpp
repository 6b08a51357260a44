/*
 * Runs a four-phase cycle in the physics step that switches a linked hazard and ramps a sprite's
 * glow. The resting phases compare the clock with tempTime, which awake and every phase change
 * restart. The glowing phases ignore the clock and move the glow by a fixed amount per step, so
 * the sprite's own colour holds their progress. The hazard is switched at the end of a rest, just
 * before the ramp that follows.
 */
#include "game/world/death_line.h"

#include "engine/core/time.h"
#include "engine/data/field_visitor.h"
#include "engine/render/sprite_glow.h"
#include "game/collision/execution_order.h"
#include "game/collision/step_time.h"
#include "game/world/death_collision.h"

namespace {

constexpr float kGlowStep = 0.01f;
constexpr float kGlowTop = 0.25f;

}  // namespace

int DeathLine::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void DeathLine::visitFields(qm::FieldVisitor& v) {
    v.field("sprite", sprite, "The glow on the line's sprite, faded with the cycle");
    v.field("waitTime", waitTime, "Seconds of each resting phase");
    v.field("autoStart", autoStart, "The cycle runs only while set");
    v.field("stage", stage, "The phase the cycle starts in, 0..3");
    v.field("deadC", deadC, "The hazard the cycle switches");
}

// The first rest counts from here and not from the moment autoStart is set, so a line started late
// may finish that rest on its first step.
void DeathLine::awake() { tempTime = time().time(); }

float DeathLine::GetGlow() const {
    const qm::SpriteGlow* glow = sprite.get();
    // A missing sprite reads as 0, so the cycle needs one to get through phase 1.
    return glow ? glow->glowColor.b : 0.0f;
}

void DeathLine::SetGlow(float a_Value) {
    qm::SpriteGlow* glow = sprite.get();
    if (!glow) return;
    qm::Color c = glow->glowColor;
    // Red and alpha keep their values.
    c.g = a_Value;
    c.b = a_Value;
    glow->setGlowColor(c);
}

void DeathLine::SetDeadly(bool a_Deadly) {
    if (DeathCollision* hazard = deadC.get()) hazard->openCollision = a_Deadly;
}

void DeathLine::NextStage(int a_Stage, float a_Now) {
    tempTime = a_Now;
    stage = a_Stage;
}

void DeathLine::physicsStep() {
    if (!autoStart) return;
    const float now = time().time();
    const bool rested = StepTime::ElapsedBeyond(now - tempTime, waitTime);
    switch (stage) {
        case 0:
            if (!rested) return;
            SetDeadly(false);
            NextStage(1, now);
            return;
        case 1: {
            const float v = GetGlow() + kGlowStep;
            // Writing the exact end value keeps the rounding of the repeated 0.01 steps from
            // carrying over into the next cycle.
            if (v >= kGlowTop) {
                SetGlow(kGlowTop);
                NextStage(2, now);
            } else {
                SetGlow(v);
            }
            return;
        }
        case 2:
            if (!rested) return;
            SetDeadly(true);
            NextStage(3, now);
            return;
        case 3: {
            const float v = GetGlow() - kGlowStep;
            if (v <= 0.0f) {
                SetGlow(0.0f);
                NextStage(0, now);
            } else {
                SetGlow(v);
            }
            return;
        }
        default:
            return;  // another value stops the cycle for good
    }
}
