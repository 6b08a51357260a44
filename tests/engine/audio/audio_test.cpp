/*
 * Checks the built-in sound clips and the playback state of audio sources without a sound device.
 * The clip tests build each clip by name and measure its raw samples. The source tests put an
 * AudioSource into a test world and step frames, since a silent source still has to report time
 * and end of play as if it were heard. Expected values come from the clip's length and the world's
 * fixed frame time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_synthesizer.h"
#include "engine/log/log_capture.h"
#include "support/test_world.h"

namespace qm {
namespace {

// Samples swing to both sides of zero, so the absolute value is compared; a clip without samples
// gives 0.
float peakOf(const AudioClip& clip) {
    float peak = 0.0f;
    for (float s : clip.samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(ClipSynthesizer, EveryClipIsAudibleAndOfItsLength) {
    // Music is a whole number of bars (8 bars of 4 beats at the track's tempo) and loops
    // without a click; effects are short.
    const std::map<std::string, float> musicSeconds{
        {"music_menu", 8 * 4 * 60.0f / 72.0f}, {"music_level1", 8 * 4 * 60.0f / 104.0f}, {"music_level2", 8 * 4 * 60.0f / 88.0f}};
    // Counts the matches with the table above. Without it a renamed track would slip through,
    // being tested as a short effect or not at all.
    int music = 0;
    for (const auto& name : ClipSynthesizer::names()) {
        SCOPED_TRACE(name);
        auto clip = ClipSynthesizer::make(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), ClipSynthesizer::kSampleRate);
        if (auto it = musicSeconds.find(name); it != musicSeconds.end()) {
            ++music;
            EXPECT_NEAR(clip->length(), it->second, 1e-3f);
            // In a loop the first sample follows directly on the last, so a large step between
            // them would be heard as a click.
            EXPECT_LT(std::fabs(clip->samples().front() - clip->samples().back()), 0.05f) << "seam of the loop";
        } else {
            EXPECT_GT(clip->length(), 0.1f);
            EXPECT_LE(clip->length(), 1.5f);
        }
        EXPECT_GT(peakOf(*clip), 0.5f);
        EXPECT_LE(peakOf(*clip), 0.8f) << "headroom for several sounds at once";
    }
    EXPECT_EQ(music, 3);
    EXPECT_FALSE(ClipSynthesizer::make("kazoo"));
}

// Compares whole sample arrays, so any noise in a clip has to be generated repeatably.
TEST(ClipSynthesizer, SameNameGivesTheSameSamples) {
    for (const auto& name : ClipSynthesizer::names()) {
        auto a = ClipSynthesizer::make(name);
        auto b = ClipSynthesizer::make(name);
        EXPECT_TRUE(a->samples() == b->samples()) << name;
    }
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The order of these members matters: source and dt are initialised from the world, and
    // members are initialised in order of declaration.
    std::unique_ptr<World> world = test::makeWorld();
    AudioSource& source = world->createObject("Speaker").addComponent<AudioSource>();
    float dt = world->time().fixedDeltaTime();

    float lengthOf(const char* name) { return AudioSystem::of(*world).library().find(name)->length(); }
    // Frames a source plays before it reports stopped.
    int framesPlaying(int limit) {
        // The frame in which the source stops is counted too. The limit ends the loop for a source
        // that never stops; the result then equals the limit.
        int frames = 0;
        while (source.isPlaying() && frames < limit) {
            test::stepFrames(*world, 1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AudioSourceTest, SilentSourceReportsPlayingForTheClipLength) {
    EXPECT_FALSE(AudioSystem::of(*world).deviceOpen());
    source.clipName = "checkpoint";
    source.play();
    ASSERT_TRUE(source.isPlaying());
    test::stepFrames(*world, 10);
    EXPECT_NEAR(source.time(), 10 * dt, 1e-5f);
    const int total = 10 + framesPlaying(1000);
    // A partly used last frame counts in full, hence the rounding up: 25.5 frames become 26. The
    // small subtraction keeps a rounding error such as 25.00001 from becoming 26.
    EXPECT_EQ(total, static_cast<int>(std::ceil(lengthOf("checkpoint") / dt - 1e-4f)));
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSourceWrapsItsTime) {
    source.clipName = "jump";
    source.loop = true;
    source.play();
    const float length = lengthOf("jump");
    // One whole pass and a few frames more, so the time must have wrapped once.
    const int frames = static_cast<int>(length / dt) + 5;
    test::stepFrames(*world, frames);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), std::fmod(frames * dt, length), 1e-4f);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

// At time scale 0 the clip must take as many frames as at normal speed, so a button sound still
// finishes while the game is paused.
TEST_F(AudioSourceTest, PauseDoesNotHoldTheClock) {
    source.clipName = "button";
    source.play();
    world->time().setTimeScale(0.0f);
    EXPECT_EQ(framesPlaying(100), static_cast<int>(std::ceil(lengthOf("button") / dt - 1e-4f)));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAndDisablingStops) {
    GameObject& go = world->createObject("Music");
    // Inactive while the component is added, so it awakes only at the activation below, when
    // playOnAwake and the clip name are already set.
    go.setActive(false);
    auto& music = go.addComponent<AudioSource>();
    music.clipName = "jump";
    music.playOnAwake = true;
    music.loop = true;
    EXPECT_FALSE(music.isPlaying());
    go.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    go.setActive(false);
    EXPECT_FALSE(music.isPlaying());
}

// play() can be called again and again by game code, so a missing clip is reported once and not at
// each call.
TEST_F(AudioSourceTest, MissingClipPlaysNothingAndWarnsOnce) {
    LogCapture log;
    source.clipName = "kazoo";
    source.play();
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Sound clip not found: kazoo"));
}

TEST_F(AudioSourceTest, ListenerVolumeStaysInRange) {
    AudioSystem& audio = AudioSystem::of(*world);
    audio.setListenerVolume(1.7f);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
    audio.setListenerVolume(-0.2f);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.0f);
}

}  // namespace
}  // namespace qm
