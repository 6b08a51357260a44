#pragma once

#include <cstdint>
#include <vector>

namespace qm {

// A mono sample buffer that notes, glides, bells and noise bursts are mixed into. Pure
// arithmetic with fixed seeds: the same calls give the same samples on every run.
class ToneSynth {
public:
    // Soft shapes: each is a handful of harmonics, so nothing buzzes.
    enum class Wave { Sine, Triangle, Square, Saw };

    struct Envelope {
        float attack = 0.01f;
        float decay = 0.1f;
        float sustain = 0.7f;
        float release = 0.2f;  // after the hold time
    };

    struct Voice {
        Wave wave = Wave::Sine;
        Envelope envelope;
        float gain = 0.3f;
        float vibratoHz = 0.0f;
        float vibratoSemitones = 0.0f;
    };

    // `seconds` of output; `tailSeconds` more room for sounds ringing past the end, which
    // finish() either drops or (for loops) folds back onto the start.
    ToneSynth(int sampleRate, float seconds, float tailSeconds = 0.0f);

    static float midiToHz(float midi);

    // A note held for `hold` seconds, then released.
    void note(float start, float hold, float hz, const Voice& voice);
    // Like note(), gliding exponentially from `fromHz` to `toHz` over the hold.
    void glide(float start, float hold, float fromHz, float toHz, const Voice& voice);
    // A struck bell: a few inharmonic partials that die away over about `decaySeconds`.
    void bell(float start, float hz, float gain, float decaySeconds);
    // Noise through a one-pole low-pass; `brightness` 0 (dull thud) .. 1 (hiss).
    void noise(float start, float hold, float gain, float brightness, const Envelope& envelope, std::uint32_t seed);

    // Scales to the given peak and returns exactly `seconds` of samples. A loop folds its
    // tail onto the start (so the seam is continuous); a one-shot fades out its last 5 ms.
    std::vector<float> finish(float peak, bool loop);

    int sampleRate() const { return rate_; }

private:
    static float envelopeAt(const Envelope& e, float t, float hold);
    // From the sine and cosine of the phase.
    static float waveAt(Wave wave, double sinPhase, double cosPhase);
    void render(float start, float hold, float fromHz, float toHz, const Voice& voice);

    int rate_;
    std::size_t length_;
    std::vector<float> buffer_;  // length_ + tail
};

}  // namespace qm
