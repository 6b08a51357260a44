#pragma once

#include <vector>

namespace qm {

// One key of a curve; tangents are slopes in value per unit time.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// What a curve does before its first key and after its last.
enum class CurveWrapMode { Clamp, Loop, PingPong };

// A float function of time made of cubic Hermite segments between keys.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // kept sorted by time
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    // 0 with no keys, the key's value with one. A non-finite tangent makes its segment a step
    // that holds the left key's value.
    float evaluate(float time) const;
    // Inserts after any keys with the same time, keeping the order.
    void addKey(Keyframe k);
    int length() const { return static_cast<int>(keys.size()); }
    // From the first key's time to the last one's; 0 with fewer than two keys.
    float duration() const;

    // Tangents equal to the slope, so the curve is the straight line between the points.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float v);
    // Zero tangents: starts and ends at rest.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

private:
    float wrapTime(float time) const;
    float evaluateInside(float time) const;
};

}  // namespace qm
