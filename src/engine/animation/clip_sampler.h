#pragma once

#include <string>

#include "engine/animation/property_curve.h"

namespace qm {

class GameObject;
struct AnimationClip;

// Poses an object tree as a clip shows it at a point in time: the sprite frame on the
// object's sprite renderer and every curve's property. Remembers the frame it set last so
// a held frame is not written again every update.
class ClipSampler {
public:
    // `seconds` since the clip started; looping clips wrap, others hold their last pose.
    void apply(const AnimationClip& clip, GameObject& root, float seconds);
    // The next apply writes its frame even when it is the one shown last.
    void forget();

    // One animated property of the object at `path` below `root` (alpha: of its first
    // coloured renderer). False when there is no such object or nothing to read.
    static bool read(GameObject& root, const std::string& path, AnimatedProperty property, float& out);
    static void write(GameObject& root, const std::string& path, AnimatedProperty property, float value);

private:
    void applyFrame(const AnimationClip& clip, GameObject& root, float local);
    void applyCurves(const AnimationClip& clip, GameObject& root, float local) const;

    const AnimationClip* shownClip_ = nullptr;
    int shownFrame_ = -1;
};

}  // namespace qm
