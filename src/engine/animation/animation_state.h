#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"

namespace qm {

// One state of an animation state machine: a named clip played at `speed`, with events.
// The clip's fields sit directly in the state's data ("clip", "frames", "loop", ...).
struct AnimationState {
    std::string name;
    AnimationClip motion;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;

    void visitFields(FieldVisitor& v) {
        v.field("name", name, "looked up by the hash of this name");
        motion.visitFields(v);
        v.field("speed", speed);
        v.field("events", events);
    }
};

}  // namespace qm
