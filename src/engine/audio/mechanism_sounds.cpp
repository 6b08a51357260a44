/*
 * Builds the mechanism effects as mono one-shot samples. samples() matches the name and runs one
 * recipe, which creates its own ToneSynth, mixes layers in at start times given in seconds and
 * ends with finish(). Since finish() scales the whole mix to a peak, the gains within a recipe
 * matter only relative to each other.
 */
#include "engine/audio/mechanism_sounds.h"

#include "engine/audio/clip_synthesizer.h"
#include "engine/audio/tone_synth.h"

namespace qm {

namespace {

using Wave = ToneSynth::Wave;

std::vector<float> switchClick() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.35f);
    s.noise(0.0f, 0.03f, 0.5f, 0.3f, {0.001f, 0.02f, 0.3f, 0.05f}, 11u);
    s.glide(0.0f, 0.06f, 180.0f, 90.0f, {Wave::Sine, {0.002f, 0.04f, 0.5f, 0.08f}, 0.5f, 0, 0});
    // The partials run for three decay times, 0.6 s, but the buffer ends at 0.35 s; the 5 ms fade
    // in finish() softens that cut.
    s.bell(0.05f, 990.0f, 0.2f, 0.2f);
    return s.finish(0.7f, false);
}

std::vector<float> wind() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.6f);
    // Hold plus release, 0.45 + 0.15 s, fills the 0.6 s buffer exactly, so the gust dies away
    // completely.
    s.noise(0.0f, 0.45f, 0.6f, 0.55f, {0.12f, 0.1f, 0.8f, 0.15f}, 23u);
    return s.finish(0.6f, false);
}

std::vector<float> laserCharge() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.9f);
    s.glide(0.0f, 0.8f, 220.0f, 880.0f, {Wave::Saw, {0.05f, 0.2f, 0.6f, 0.1f}, 0.25f, 9.0f, 0.2f});
    s.glide(0.0f, 0.8f, 440.0f, 1760.0f, {Wave::Sine, {0.05f, 0.2f, 0.5f, 0.1f}, 0.15f, 0, 0});
    return s.finish(0.6f, false);
}

std::vector<float> wallBreak() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.9f);
    s.noise(0.0f, 0.4f, 0.9f, 0.25f, {0.002f, 0.2f, 0.4f, 0.3f}, 47u);
    s.glide(0.0f, 0.3f, 110.0f, 45.0f, {Wave::Sine, {0.002f, 0.15f, 0.5f, 0.2f}, 0.6f, 0, 0});
    // Debris bursts start at 0.1, 0.19, 0.28, 0.37 and 0.46 s; the differing seeds keep them from
    // being copies of each other.
    for (int i = 0; i < 5; ++i) s.noise(0.1f + i * 0.09f, 0.02f, 0.3f, 0.6f, {0.001f, 0.02f, 0.2f, 0.04f}, 60u + i);
    return s.finish(0.75f, false);
}

}  // namespace

const std::vector<std::string>& MechanismSounds::names() {
    // Keep in step with the comparisons in samples(): a name listed only here yields no samples.
    static const std::vector<std::string> list{"switch", "wind", "laser_charge", "wall_break"};
    return list;
}

std::vector<float> MechanismSounds::samples(std::string_view name) {
    if (name == "switch") return switchClick();
    if (name == "wind") return wind();
    if (name == "laser_charge") return laserCharge();
    if (name == "wall_break") return wallBreak();
    return {};
}

}  // namespace qm
