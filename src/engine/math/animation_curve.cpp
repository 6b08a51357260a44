/*
 * Evaluates a curve in stages: evaluate settles curves with fewer than two keys, wrapTime folds
 * the time into the keyed range, and evaluateInside finds the segment by binary search and passes
 * it to hermite. All of this relies on keys ascending by time. addKey keeps that order, and code
 * that edits the public vector directly must keep it too.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace qm {

namespace {

float hermite(const Keyframe& a, const Keyframe& b, float time) {
    // Always positive here, since evaluateInside pairs a key at or before the time with one
    // strictly after it.
    float dt = b.time - a.time;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. With
    // values 0 and 10, flat tangents and s = 0.25, h01 is 0.15625 and the result 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float wrapped(CurveWrapMode mode, float offset, float length) {
    switch (mode) {
        case CurveWrapMode::Loop: return mathf::repeat(offset, length);
        case CurveWrapMode::PingPong: return mathf::pingPong(offset, length);
        case CurveWrapMode::Clamp: break;
    }
    return mathf::clamp(offset, 0.0f, length);
}

}  // namespace

float AnimationCurve::duration() const { return keys.empty() ? 0.0f : keys.back().time - keys.front().time; }

void AnimationCurve::addKey(Keyframe k) {
    auto at = std::upper_bound(keys.begin(), keys.end(), k.time,
                               [](float t, const Keyframe& key) { return t < key.time; });
    keys.insert(at, k);
}

float AnimationCurve::wrapTime(float time) const {
    // Needs at least one key; evaluate checks this before calling.
    float first = keys.front().time;
    float length = duration();
    if (length <= 0.0f) return first;
    // The offset is negative here, which repeat copes with: for keys from 1 to 3 and Loop, time 0
    // gives offset -1, wrapped to 1, so the curve is read at 2.
    if (time < first) return first + wrapped(preWrapMode, time - first, length);
    // The last key's own time is not wrapped, so a looping curve still reaches its end value
    // there.
    if (time > keys.back().time) return first + wrapped(postWrapMode, time - first, length);
    return time;
}

float AnimationCurve::evaluateInside(float time) const {
    // The segment [i - 1, i] with keys[i - 1].time <= time < keys[i].time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    return hermite(*(next - 1), *next, time);
}

float AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1) return keys.front().value;
    return evaluateInside(wrapTime(time));
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Two points at the same time have no slope; 0 avoids dividing by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    AnimationCurve c;
    c.addKey({t0, v0, slope, slope});
    c.addKey({t1, v1, slope, slope});
    return c;
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float v) {
    AnimationCurve c;
    c.addKey({t0, v, 0.0f, 0.0f});
    c.addKey({t1, v, 0.0f, 0.0f});
    return c;
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.addKey({t0, v0, 0.0f, 0.0f});
    c.addKey({t1, v1, 0.0f, 0.0f});
    return c;
}

}  // namespace qm
