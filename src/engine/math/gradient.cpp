/*
 * Samples the colour keys and the alpha keys independently through one template, then joins the
 * results. Each sample is a single pass over an unsorted list, so its cost grows with the number
 * of keys.
 */
#include "engine/math/gradient.h"

#include "engine/math/mathf.h"

namespace qm {

namespace {

Color colorOf(const GradientColorKey& k) { return k.color; }
float alphaOf(const GradientAlphaKey& k) { return k.alpha; }

Color mix(Color a, Color b, float f) { return Color::lerpUnclamped(a, b, f); }
float mix(float a, float b, float f) { return mathf::lerpUnclamped(a, b, f); }

template <typename Key, typename Value>
Value sample(const std::vector<Key>& list, GradientMode mode, float t, Value fallback, Value (*valueOf)(const Key&)) {
    // Neighbours of t. Of keys sharing a time, `below` takes the last and `above` the first,
    // so two keys at one time make a hard edge.
    const Key* below = nullptr;
    const Key* above = nullptr;
    const Key* atOrAbove = nullptr;
    const Key* last = nullptr;
    for (const Key& k : list) {
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time > t && (!above || k.time < above->time)) above = &k;
        if (k.time >= t && (!atOrAbove || k.time < atOrAbove->time)) atOrAbove = &k;
        if (!last || k.time > last->time) last = &k;
    }
    // last stays null only for an empty list.
    if (!last) return fallback;
    // With keys at 0.3 and 0.7, t = 0.5 takes the key at 0.7 and t = 0.9 falls back to it as the
    // last.
    if (mode == GradientMode::Fixed) return valueOf(atOrAbove ? *atOrAbove : *last);
    if (!below) return valueOf(above ? *above : *last);
    if (!above) return valueOf(*below);
    // below is at or before t and above strictly after, so the divisor is positive. Keys at 0.2
    // and 0.6 with t = 0.3 mix at 0.25.
    return mix(valueOf(*below), valueOf(*above), (t - below->time) / (above->time - below->time));
}

}  // namespace

Color Gradient::evaluate(float t) const {
    t = mathf::clamp01(t);
    Color c = sample(colorKeys, mode, t, Color::white(), colorOf);
    c.a = sample(alphaKeys, mode, t, 1.0f, alphaOf);
    return c;
}

}  // namespace qm
