/*
 * Renders the built-in sounds from code: a name is looked up in a table of functions, the matching
 * one fills a ToneSynth with notes, glides, bells and noise, and the finished samples become a
 * clip. The three music tracks are described as TrackPlan data and share one renderer, which works
 * bar by bar with four beats to a bar. The effects each build a synth of their own. Names missing
 * from the table go to MechanismSounds. Nothing is cached here, so each make() renders afresh.
 */
#include "engine/audio/clip_synthesizer.h"

#include <functional>
#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mechanism_sounds.h"
#include "engine/audio/tone_synth.h"

namespace qm {

namespace {

using Wave = ToneSynth::Wave;
using Voice = ToneSynth::Voice;
using Envelope = ToneSynth::Envelope;

float hz(float midi) { return ToneSynth::midiToHz(midi); }

// --- music ------------------------------------------------------------------------

struct MelodyNote {
    float beat;  // from the start of the track
    int midi;
    float beats;
};

// A track as data. bass needs an entry for every chord and each chord three tones, as
// renderTrack() indexes them unchecked; arpeggioPattern must not be empty when arpeggioPerBeat is
// above 0, because its size is a divisor.
struct TrackPlan {
    float bpm;
    std::vector<std::vector<int>> chords;  // one triad per bar, in the pad's register
    std::vector<int> bass;                 // root per bar
    int arpeggioPerBeat;                   // 0: none
    std::vector<int> arpeggioPattern;      // indexes into the chord's tones (3 = root + octave)
    bool drums;
    std::vector<MelodyNote> melody;
    Voice lead;
    float bellEveryBars;  // a soft bell on the chord's top at the start of every n bars; 0: none
};

std::vector<float> renderTrack(const TrackPlan& plan) {
    // At 72 bpm a beat lasts 0.833 s and a bar 3.33 s, so eight bars make 26.7 s.
    const float beat = 60.0f / plan.bpm;
    const float bar = beat * 4.0f;
    const int bars = static_cast<int>(plan.chords.size());
    ToneSynth synth(ClipSynthesizer::kSampleRate, bar * bars, 3.0f);

    const Voice pad{Wave::Triangle, {0.7f, 0.6f, 0.75f, 1.3f}, 0.055f, 0.0f, 0.0f};
    const Voice bass{Wave::Sine, {0.02f, 0.3f, 0.6f, 0.5f}, 0.2f, 0.0f, 0.0f};
    const Voice pluck{Wave::Triangle, {0.004f, 0.28f, 0.0f, 0.25f}, 0.075f, 0.0f, 0.0f};

    for (int b = 0; b < bars; ++b) {
        const float t0 = b * bar;
        const auto& chord = plan.chords[b];
        for (int n : chord) synth.note(t0, bar, hz(static_cast<float>(n)), pad);
        synth.note(t0, beat * 1.8f, hz(static_cast<float>(plan.bass[b])), bass);
        synth.note(t0 + 2 * beat, beat * 1.6f, hz(static_cast<float>(plan.bass[b])), bass);
        if (plan.arpeggioPerBeat > 0) {
            // Four steps per beat give 16 per bar, so an eight-entry pattern runs twice; two per
            // beat give 8 and run it once.
            const int steps = plan.arpeggioPerBeat * 4;
            const float step = bar / steps;
            for (int s = 0; s < steps; ++s) {
                int index = plan.arpeggioPattern[s % plan.arpeggioPattern.size()];
                // With chord 57, 60, 64, index 1 plays 72, an octave up, and index 3 plays 81, the
                // root two octaves up.
                int midi = index < 3 ? chord[index] + 12 : chord[0] + 24;
                synth.note(t0 + s * step, step * 0.9f, hz(static_cast<float>(midi)), pluck);
            }
        }
        // The count is cut to a whole number before the modulo, so it has to be 0 or at least 1.
        // With 2, bells fall on bars 0, 2, 4 and 6 of eight.
        if (plan.bellEveryBars > 0 && b % static_cast<int>(plan.bellEveryBars) == 0)
            synth.bell(t0, hz(static_cast<float>(chord[2] + 24)), 0.05f, 1.6f);
        if (plan.drums) {
            // Kick on beats 0 and 2, noise hits on 1 and 3, short ticks on the half beats between.
            // The last argument differs for each noise hit: 102 and 104 in bar 0, 106 and 108 in
            // bar 1.
            for (int k = 0; k < 4; k += 2)
                synth.glide(t0 + k * beat, 0.09f, 130.0f, 45.0f, {Wave::Sine, {0.002f, 0.05f, 0.5f, 0.06f}, 0.32f, 0, 0});
            for (int k = 1; k < 4; k += 2)
                synth.noise(t0 + k * beat, 0.03f, 0.07f, 0.45f, {0.002f, 0.03f, 0.3f, 0.08f}, 101u + b * 4 + k);
            for (int k = 0; k < 8; ++k)
                if (k % 2 == 1) synth.noise(t0 + k * beat * 0.5f, 0.01f, 0.035f, 1.0f, {0.001f, 0.01f, 0.3f, 0.03f}, 977u + b * 8 + k);
        }
    }
    // Melody beats count from the track's start, not the bar. A note is held for 92% of its
    // length: one beat at 104 bpm is 0.577 s and is held 0.531 s.
    for (const auto& m : plan.melody) synth.note(m.beat * beat, m.beats * beat * 0.92f, hz(static_cast<float>(m.midi)), plan.lead);
    return synth.finish(0.7f, true);
}

// Turns beats within a bar into beats from the track's start by adding 4 per bar: beat 1.5 in bar
// 2 becomes 9.5. A bar's place in the list sets its time, so a silent bar still needs an empty
// entry.
std::vector<MelodyNote> barsOf(const std::vector<std::vector<MelodyNote>>& bars) {
    std::vector<MelodyNote> all;
    for (std::size_t b = 0; b < bars.size(); ++b)
        for (const auto& n : bars[b]) all.push_back({n.beat + 4.0f * b, n.midi, n.beats});
    return all;
}

std::vector<float> menuMusic() {
    // A minor, slow and spacious: pad, an up-and-down arpeggio and a bell every other bar.
    TrackPlan plan;
    plan.bpm = 72.0f;
    // The last chord, 56, 59, 64, is E major, the dominant of A minor, so the end leads back to
    // the first bar when the track repeats.
    plan.chords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}, {53, 57, 62}, {56, 59, 64}};
    plan.bass = {45, 41, 36, 43, 45, 41, 38, 40};
    plan.arpeggioPerBeat = 2;
    plan.arpeggioPattern = {0, 1, 2, 3, 2, 1, 2, 1};
    plan.drums = false;
    plan.lead = {Wave::Sine, {0.08f, 0.3f, 0.6f, 0.6f}, 0.08f, 5.0f, 0.08f};
    plan.melody = barsOf({{{0, 76, 2}, {2, 74, 1}, {3, 72, 1}},
                          {{0, 69, 3}},
                          {{0, 72, 1.5f}, {1.5f, 74, 0.5f}, {2, 76, 2}},
                          {{0, 74, 3}},
                          {{0, 76, 2}, {2, 79, 1}, {3, 76, 1}},
                          {{0, 77, 2}, {2, 76, 1}, {3, 72, 1}},
                          {{0, 74, 2}, {2, 72, 1}, {3, 71, 1}},
                          {{0, 68, 2}, {2, 71, 2}}});
    plan.bellEveryBars = 2;
    return renderTrack(plan);
}

std::vector<float> levelOneMusic() {
    // C major, lively: sixteenth-note arpeggio, soft kick, snare and hats, a singing lead.
    TrackPlan plan;
    plan.bpm = 104.0f;
    plan.chords = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}, {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
    plan.bass = {36, 43, 45, 41, 36, 43, 41, 43};
    plan.arpeggioPerBeat = 4;
    plan.arpeggioPattern = {0, 1, 2, 3, 2, 1, 0, 1};
    plan.drums = true;
    plan.lead = {Wave::Triangle, {0.02f, 0.2f, 0.6f, 0.25f}, 0.1f, 5.5f, 0.1f};
    plan.melody = barsOf({{{0, 76, 1}, {1, 79, 1}, {2, 76, 0.5f}, {2.5f, 74, 0.5f}, {3, 72, 1}},
                          {{0, 74, 1.5f}, {1.5f, 71, 0.5f}, {2, 74, 1}, {3, 79, 1}},
                          {{0, 76, 1}, {1, 72, 1}, {2, 69, 2}},
                          {{0, 72, 1}, {1, 74, 1}, {2, 77, 1}, {3, 76, 1}},
                          {{0, 79, 1.5f}, {1.5f, 76, 0.5f}, {2, 72, 1}, {3, 76, 1}},
                          {{0, 74, 2}, {2, 71, 1}, {3, 74, 1}},
                          {{0, 77, 1}, {1, 76, 1}, {2, 74, 1}, {3, 72, 1}},
                          {{0, 74, 2}, {2, 67, 2}}});
    // Bells on bars 0 and 4 only, both on note 91, since both chords have 67 on top.
    plan.bellEveryBars = 4;
    return renderTrack(plan);
}

std::vector<float> levelTwoMusic() {
    // D minor, a night walk: eighth-note arpeggio, light drums, bells.
    TrackPlan plan;
    plan.bpm = 88.0f;
    // Ends on A major (61, 64, 69), the dominant of D minor, which pulls back to the opening
    // chord.
    plan.chords = {{62, 65, 69}, {62, 65, 70}, {60, 65, 69}, {60, 64, 67}, {62, 65, 69}, {62, 65, 70}, {60, 64, 67}, {61, 64, 69}};
    plan.bass = {38, 46, 41, 36, 38, 46, 36, 45};
    plan.arpeggioPerBeat = 2;
    plan.arpeggioPattern = {0, 2, 1, 3, 0, 2, 1, 2};
    plan.drums = true;
    plan.lead = {Wave::Sine, {0.03f, 0.25f, 0.55f, 0.4f}, 0.09f, 5.0f, 0.1f};
    plan.melody = barsOf({{{0, 74, 1}, {1, 77, 1}, {2, 81, 2}},
                          {{0, 79, 1}, {1, 77, 1}, {2, 74, 2}},
                          {{0, 72, 1}, {1, 77, 1}, {2, 76, 1}, {3, 77, 1}},
                          {{0, 76, 3}},
                          {{0, 74, 1}, {1, 77, 1}, {2, 81, 1}, {3, 84, 1}},
                          {{0, 82, 2}, {2, 81, 1}, {3, 77, 1}},
                          {{0, 79, 1}, {1, 76, 1}, {2, 72, 2}},
                          {{0, 73, 2}, {2, 76, 2}}});
    plan.bellEveryBars = 2;
    return renderTrack(plan);
}

// --- effects --------------------------------------------------------------------

std::vector<float> jump() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.3f);
    s.glide(0.0f, 0.14f, 280.0f, 640.0f, {Wave::Square, {0.004f, 0.08f, 0.5f, 0.1f}, 0.4f, 0, 0});
    s.glide(0.0f, 0.14f, 560.0f, 1280.0f, {Wave::Sine, {0.004f, 0.08f, 0.4f, 0.1f}, 0.15f, 0, 0});
    return s.finish(0.75f, false);
}

std::vector<float> land() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.25f);
    s.glide(0.0f, 0.08f, 120.0f, 50.0f, {Wave::Sine, {0.002f, 0.05f, 0.4f, 0.1f}, 0.7f, 0, 0});
    s.noise(0.0f, 0.04f, 0.5f, 0.12f, {0.001f, 0.03f, 0.3f, 0.08f}, 7u);
    return s.finish(0.75f, false);
}

std::vector<float> spring() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.55f);
    s.glide(0.0f, 0.32f, 200.0f, 820.0f, {Wave::Triangle, {0.003f, 0.1f, 0.7f, 0.2f}, 0.5f, 16.0f, 1.2f});
    return s.finish(0.75f, false);
}

std::vector<float> teleport() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.95f);
    static constexpr int kRun[] = {60, 64, 67, 72, 76, 79, 84, 88, 91, 96};
    // The bells climb three octaves of C major chord tones, 0.045 s apart, the last at 0.405 s.
    // The bound must match the number of entries in kRun.
    for (int i = 0; i < 10; ++i) s.bell(i * 0.045f, hz(static_cast<float>(kRun[i])), 0.16f, 0.25f);
    s.glide(0.0f, 0.6f, 300.0f, 1200.0f, {Wave::Sine, {0.15f, 0.2f, 0.6f, 0.25f}, 0.12f, 7.0f, 0.3f});
    return s.finish(0.7f, false);
}

std::vector<float> checkpoint() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 1.3f);
    // Root, fifth and octave: 83 and 88 lie 7 and 12 semitones above 76.
    s.bell(0.0f, hz(76), 0.35f, 0.7f);
    s.bell(0.12f, hz(83), 0.3f, 0.7f);
    s.bell(0.24f, hz(88), 0.3f, 0.9f);
    return s.finish(0.75f, false);
}

std::vector<float> death() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.95f);
    s.glide(0.0f, 0.6f, 440.0f, 110.0f, {Wave::Saw, {0.01f, 0.2f, 0.6f, 0.25f}, 0.35f, 6.0f, 0.4f});
    s.noise(0.0f, 0.25f, 0.18f, 0.2f, {0.005f, 0.1f, 0.4f, 0.2f}, 31u);
    return s.finish(0.75f, false);
}

std::vector<float> button() {
    ToneSynth s(ClipSynthesizer::kSampleRate, 0.14f);
    s.note(0.0f, 0.03f, 880.0f, {Wave::Sine, {0.002f, 0.02f, 0.5f, 0.05f}, 0.5f, 0, 0});
    s.bell(0.0f, 1760.0f, 0.12f, 0.04f);
    return s.finish(0.6f, false);
}

using Maker = std::vector<float> (*)();

// The table holds functions, not samples, so building it renders nothing. std::less<> lets find()
// take a string_view without making a string.
const std::map<std::string, Maker, std::less<>>& makers() {
    static const std::map<std::string, Maker, std::less<>> table{
        {"music_menu", &menuMusic}, {"music_level1", &levelOneMusic}, {"music_level2", &levelTwoMusic},
        {"jump", &jump},           {"land", &land},                   {"spring", &spring},
        {"teleport", &teleport},   {"checkpoint", &checkpoint},       {"death", &death},
        {"button", &button}};
    return table;
}

}  // namespace

const std::vector<std::string>& ClipSynthesizer::names() {
    static const std::vector<std::string> list = [] {
        // Has to be kept in step with makers(): a sound added only there can be found by name but
        // is left out of preloadAll().
        std::vector<std::string> all{"music_menu", "music_level1", "music_level2", "jump",  "land",
                                     "spring",     "teleport",     "checkpoint",   "death", "button"};
        for (const std::string& n : MechanismSounds::names()) all.push_back(n);
        return all;
    }();
    return list;
}

std::unique_ptr<AudioClip> ClipSynthesizer::make(std::string_view name) {
    auto it = makers().find(name);
    if (it != makers().end()) return std::make_unique<AudioClip>(std::string(name), kSampleRate, it->second());
    // Reached only for names not in the table, which therefore wins over MechanismSounds. Empty
    // samples mean no such sound, and the null makes AudioLibrary warn.
    std::vector<float> samples = MechanismSounds::samples(name);
    if (samples.empty()) return nullptr;
    return std::make_unique<AudioClip>(std::string(name), kSampleRate, std::move(samples));
}

}  // namespace qm
