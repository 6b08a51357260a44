#pragma once

#include <string>
#include <vector>

#include "engine/animation/property_curve.h"

namespace qm {

class SpriteLibrary;

// What an animation shows over time: sprite frames on the animated object's sprite
// renderer, either a clip of the sprite library (`clip`) or a list of sprite names
// (`frames`), and keyframed curves of simple properties. Without an explicit `length` it
// lasts as long as its frames, else as its longest curve, else one second.
struct AnimationClip {
    std::string clip;
    std::vector<std::string> frames;
    // 0: the library clip's own rate (8 frames per second for a list of frames).
    float framesPerSecond = 0.0f;
    float length = 0.0f;
    bool loop = true;
    std::vector<PropertyCurve> curves;

    void visitFields(FieldVisitor& v);

    bool hasFrames() const { return !clip.empty() || !frames.empty(); }
    // Seconds; `library` resolves `clip` (null: a library clip counts as one frame).
    float duration(SpriteLibrary* library) const;
    // Frames per second and frame count as drawn.
    float frameRate(SpriteLibrary* library) const;
    int frameCount(SpriteLibrary* library) const;
};

}  // namespace qm
