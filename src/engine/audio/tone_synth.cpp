/*
 * Mixes synthesised sounds additively into one float buffer and hands out a normalised copy.
 * Pitched sounds go through render(), while bells and noise have loops of their own; all of them
 * add to the buffer, so sounds may overlap and come in any order. Whatever runs past the buffer's
 * end is cut. finish() comes last, because it copies what has been mixed so far and leaves the
 * buffer itself unscaled.
 */
#include "engine/audio/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounds instead of truncating: 0.35f is slightly below 0.35, so at 44100 Hz truncation would give
// 15434 samples, not 15435. Zero and negative times become 0, which keeps a negative value out of
// the unsigned cast.
std::size_t toSample(float seconds, int rate) {
    return seconds <= 0.0f ? 0 : static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate));
}

// xorshift32: small, fast and the same everywhere.
std::uint32_t nextRandom(std::uint32_t& state) {
    // A state of 0 would stay 0 forever, so callers must seed with a nonzero value.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

// The initialisers depend on the member order in the class: rate_ is needed for length_, and both
// for buffer_.
ToneSynth::ToneSynth(int sampleRate, float seconds, float tailSeconds)
    : rate_(sampleRate > 0 ? sampleRate : 44100),
      length_(toSample(seconds, rate_)),
      buffer_(length_ + toSample(tailSeconds, rate_), 0.0f) {}

// Note 69 is 440 Hz and 12 semitones double the frequency, so 81 gives 880 Hz.
float ToneSynth::midiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// The release starts from the level reached at the end of the hold, which need not be the sustain
// level. With attack 0.001, decay 0.02, sustain 0.2 and hold 0.02, the decay is 95% done, so the
// release falls from 0.24 without a jump.
float ToneSynth::envelopeAt(const Envelope& e, float t, float hold) {
    auto sustained = [&e](float u) {
        if (u < e.attack) return e.attack > 0.0f ? u / e.attack : 1.0f;
        u -= e.attack;
        // A zero decay never gets here, since u is not below 0 by then, so there is no division by
        // zero.
        if (u < e.decay) return 1.0f - (1.0f - e.sustain) * (u / e.decay);
        return e.sustain;
    };
    if (t < hold) return sustained(t);
    if (e.release <= 0.0f) return 0.0f;
    float x = (t - hold) / e.release;
    if (x >= 1.0f) return 0.0f;
    // A curved release sounds like a string letting go rather than a fader.
    return sustained(hold) * (1.0f - x) * (1.0f - x);
}

float ToneSynth::waveAt(Wave wave, double s1, double c1) {
    if (wave == Wave::Sine) return static_cast<float>(s1);
    // Higher harmonics by the angle-addition rule: no further sine calls.
    const double s2 = 2.0 * s1 * c1, c2 = c1 * c1 - s1 * s1;
    // Sine and cosine of three times the phase, from the second and first harmonics.
    const double s3 = s2 * c1 + c2 * s1, c3 = c2 * c1 - s2 * s1;
    switch (wave) {
        case Wave::Triangle: {
            // The bracketed sums are the sine and cosine of the fourth harmonic; adding the phase
            // once more gives the fifth.
            const double s5 = (s3 * c1 + c3 * s1) * c1 + (c3 * c1 - s3 * s1) * s1;
            return static_cast<float>(0.8106 * (s1 - s3 / 9.0 + s5 / 25.0));
        }
        case Wave::Square: {
            const double s5 = (s3 * c1 + c3 * s1) * c1 + (c3 * c1 - s3 * s1) * s1;
            return static_cast<float>(0.9 * (s1 + s3 / 3.0 + s5 / 5.0));
        }
        case Wave::Saw: {
            // Double-angle rule applied to the second harmonic.
            const double s4 = 2.0 * s2 * c2;
            return static_cast<float>(0.6 * (s1 + s2 / 2.0 + s3 / 3.0 + s4 / 4.0));
        }
        case Wave::Sine: break;
    }
    return static_cast<float>(s1);
}

// Shared by note() and glide(). The phasor (c, s) carries the phase from block to block, so a
// pitch change alters only the turning speed and causes no jump in the wave.
void ToneSynth::render(float start, float hold, float fromHz, float toHz, const Voice& v) {
    // Pitch is worked out once per short block (glide and vibrato are slow next to it);
    // within a block a unit phasor turns by a fixed step, so no sine per sample.
    constexpr std::size_t kBlock = 32;
    const std::size_t first = toSample(start, rate_);
    const std::size_t count = toSample(hold + v.envelope.release, rate_);
    // Equal or non-positive frequencies give 0, which holds the pitch at fromHz.
    const double logRatio = fromHz > 0.0f && toHz > 0.0f ? std::log(static_cast<double>(toHz) / fromHz) : 0.0;
    double c = 1.0, s = 0.0, stepCos = 1.0, stepSin = 0.0;
    for (std::size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
        if (i % kBlock == 0) {
            // Taking the pitch at the middle of the block spreads the stepping error evenly over
            // its two halves.
            const double mid = (static_cast<double>(i) + kBlock / 2) / rate_;
            double hz = fromHz;
            // Interpolating the logarithm gives equal musical steps in equal times: 220 to 880 Hz
            // over 0.8 s passes 440 Hz at 0.4 s. The clamp keeps the pitch at toHz during the
            // release.
            if (logRatio != 0.0) hz *= std::exp(logRatio * (hold > 0.0f ? std::min(1.0, mid / hold) : 1.0));
            if (v.vibratoHz > 0.0f) hz *= std::exp2(v.vibratoSemitones / 12.0 * std::sin(kTwoPi * v.vibratoHz * mid));
            stepCos = std::cos(kTwoPi * hz / rate_);
            stepSin = std::sin(kTwoPi * hz / rate_);
            const double norm = 1.0 / std::sqrt(c * c + s * s);  // stay on the unit circle
            c *= norm;
            s *= norm;
        }
        const float t = static_cast<float>(static_cast<double>(i) / rate_);
        buffer_[first + i] += v.gain * envelopeAt(v.envelope, t, hold) * waveAt(v.wave, s, c);
        // The old c is still needed for the new s, so the result waits in nc.
        const double nc = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nc;
    }
}

void ToneSynth::note(float start, float hold, float hz, const Voice& voice) { render(start, hold, hz, hz, voice); }

void ToneSynth::glide(float start, float hold, float fromHz, float toHz, const Voice& voice) {
    render(start, hold, fromHz, toHz, voice);
}

// The fundamental falls to 1/e after decaySeconds and to about 5% after three times that, where
// the loop stops. A decay of zero or less writes nothing.
void ToneSynth::bell(float start, float hz, float gain, float decaySeconds) {
    // Partials of a small struck bar: ratios, levels and how much faster each dies.
    static constexpr double kRatio[] = {1.0, 2.0, 2.76, 5.4};
    static constexpr double kLevel[] = {1.0, 0.35, 0.25, 0.08};
    static constexpr double kSpeed[] = {1.0, 1.6, 2.2, 4.0};
    constexpr int kPartials = 4;
    const std::size_t first = toSample(start, rate_);
    const std::size_t count = toSample(decaySeconds * 3.0f, rate_);
    double c[kPartials], s[kPartials], amp[kPartials], stepC[kPartials], stepS[kPartials], fall[kPartials];
    for (int k = 0; k < kPartials; ++k) {
        const double w = kTwoPi * hz * kRatio[k] / rate_;
        c[k] = 1.0;
        s[k] = 0.0;
        // w is the phase step in radians per sample, with Nyquist at pi. At 44100 Hz a 4000 Hz
        // bell puts its top partial at 21600 Hz, w about 3.08, so it is muted rather than aliased.
        amp[k] = w < 3.0 ? kLevel[k] : 0.0;  // nothing above the Nyquist limit
        stepC[k] = std::cos(w);
        stepS[k] = std::sin(w);
        fall[k] = std::exp(-kSpeed[k] / (decaySeconds * rate_));
    }
    // The level ramps up over 2 ms, about 88 samples at 44100 Hz.
    const double strikeSamples = 0.002 * rate_;  // no click at the onset
    for (std::size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
        double sum = 0.0;
        for (int k = 0; k < kPartials; ++k) {
            sum += amp[k] * s[k];
            const double nc = c[k] * stepC[k] - s[k] * stepS[k];
            s[k] = s[k] * stepC[k] + c[k] * stepS[k];
            c[k] = nc;
            amp[k] *= fall[k];
        }
        buffer_[first + i] += static_cast<float>(gain * std::min(1.0, i / strikeSamples) * sum);
    }
}

void ToneSynth::noise(float start, float hold, float gain, float brightness, const Envelope& envelope, std::uint32_t seed) {
    const std::size_t first = toSample(start, rate_);
    const std::size_t count = toSample(hold + envelope.release, rate_);
    // Maps brightness to 0.02..0.97, so the filter still moves at 0 and stays stable at 1.
    const float alpha = 0.02f + 0.95f * std::clamp(brightness, 0.0f, 1.0f);
    std::uint32_t state = seed ? seed : 0x9E3779B9u;
    float low = 0.0f;
    for (std::size_t i = 0; i < count && first + i < buffer_.size(); ++i) {
        // The upper 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values
        // from -1 up to just below 1.
        const float white = static_cast<float>(nextRandom(state) >> 8) / 8388608.0f - 1.0f;
        low += alpha * (white - low);
        const float t = static_cast<float>(static_cast<double>(i) / rate_);
        buffer_[first + i] += gain * envelopeAt(envelope, t, hold) * low;
    }
}

std::vector<float> ToneSynth::finish(float peak, bool loop) {
    std::vector<float> out(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(length_));
    // The modulo lets a tail longer than the loop wrap repeatedly: with length 100, sample 230
    // lands on 30. Folding comes before the peak search so that the overlaps count towards the
    // peak.
    if (loop && length_ > 0)
        for (std::size_t i = length_; i < buffer_.size(); ++i) out[(i - length_) % length_] += buffer_[i];
    float loudest = 0.0f;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays silent instead of being divided by zero.
    if (loudest > 0.0f)
        for (float& s : out) s *= peak / loudest;
    if (!loop) {
        // Clips shorter than 5 ms fade over their whole length. The last sample gets factor 0, so
        // the clip ends at exact silence.
        const std::size_t fade = std::min(out.size(), toSample(0.005f, rate_));
        for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}

}  // namespace qm
