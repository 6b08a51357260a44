/*
 * Runs the menu scene headless and checks the options from both ends: stored settings are read
 * into labels, sliders, screen, quality and sound, and a changed option is stored, applied and
 * labelled again in Chinese or English. A case calls `start` with the settings file it wants, then
 * calls the handlers of the `optionMenu` on "Menu/Manager" or moves a slider, and compares the
 * settings store with what the scene shows. `start` has to come first, since every helper reads
 * through the run it creates.
 */
#include "game/ui/option_menu.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/log/log_capture.h"
#include "engine/platform/screen.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/ui/huancong.h"
#include "game/ui/menu_run.h"

namespace qm {
namespace {

struct OptionsTest : ::testing::Test {
    std::unique_ptr<test::MenuRun> run;
    // Not owned: it points into the scene that `run` keeps alive, so it is valid only after
    // `start` and until `run` is replaced.
    optionMenu* options = nullptr;

    // An empty string writes no settings file at all, which is what a fresh install looks like.
    void start(const std::string& settings = "") {
        run = std::make_unique<test::MenuRun>(settings);
        run->frames(2);  // the options load at the end of their first frame
        options = &run->get<optionMenu>("Menu/Manager");
    }
    // Looks the label up afresh on each call and throws if the path has no UiText, so a renamed
    // object shows up as an error and not as an empty text.
    std::string text(const std::string& path) { return run->get<UiText>(path).text; }
    std::string quality() { return text("Menu/Graphics/Box/Quality"); }
    std::string resolution() { return text("Menu/Graphics/Box/Resolution"); }
    std::string joystick() { return text("Menu/Controll/Box/Joystick"); }
    OnScreenJoystick& stick() { return run->get<OnScreenJoystick>("Menu/Controls"); }
};

TEST_F(OptionsTest, AFreshInstallIsChineseFullScreenLowQualityFullVolumeWithTheJoystick) {
    start();
    EXPECT_EQ(run->settings().getInt("language"), 1);
    EXPECT_EQ(text("Menu/Home/Start"), "开始游戏");
    Screen& screen = Screen::of(run->world());
    EXPECT_TRUE(screen.fullScreen());
    EXPECT_EQ(screen.width(), 1920);
    EXPECT_EQ(resolution(), "1920 x 1080");
    EXPECT_EQ(quality(), "低");
    EXPECT_FLOAT_EQ(run->get<UiSlider>("Menu/Volume/Box/Music").value(), 1.0f);
    EXPECT_FLOAT_EQ(run->get<UiSlider>("Menu/Volume/Box/Sound").value(), 1.0f);
    EXPECT_FLOAT_EQ(run->get<UiSlider>("Menu/Graphics/Box/Brightness").value(), 1.0f);
    EXPECT_FLOAT_EQ(AudioSystem::of(run->world()).listenerVolume(), 1.0f);
    EXPECT_EQ(joystick(), "摇杆:开");
    EXPECT_FLOAT_EQ(stick().color.a, 225.0f);
}

TEST_F(OptionsTest, EveryOptionStoresItsValueAndLabelsItInBothLanguages) {
    start();
    struct Lang {
        const char* start;
        const char* low;
        const char* joyOn;
        const char* joyOff;
    };
    // The rows follow the order of the passes: a fresh install begins in Chinese, and
    // `game_Language` at the end of each pass switches over. The second switch leads back to
    // Chinese, which is checked after the loop.
    const Lang langs[] = {{"开始游戏", "低", "摇杆:开", "摇杆:关"}, {"Start", "Low", "JoyStick:On", "JoyStick:Off"}};
    for (int pass = 0; pass < 2; ++pass) {
        const Lang& l = langs[pass];
        const bool chinese = pass == 0;
        EXPECT_EQ(run->settings().getInt("language"), chinese ? 1 : 0);
        EXPECT_EQ(text("Menu/Home/Start"), l.start);
        EXPECT_EQ(quality(), l.low);
        options->setJoyImage();
        // The stored value is inverted: "joy" is 1 when the joystick is off and 0 when it is on,
        // so a missing key read as 0 means "on".
        EXPECT_EQ(run->settings().getInt("joy"), 1);
        EXPECT_EQ(joystick(), l.joyOff);
        EXPECT_FLOAT_EQ(stick().color.a, 0.0f);
        options->setJoyImage();
        EXPECT_EQ(run->settings().getInt("joy"), 0);
        EXPECT_EQ(joystick(), l.joyOn);
        options->game_Language();
    }
    EXPECT_EQ(run->settings().getInt("language"), 1);

    // The sliders' handlers store their values and apply them.
    run->get<UiSlider>("Menu/Volume/Box/Music").setValue(0.4f);
    run->get<UiSlider>("Menu/Volume/Box/Sound").setValue(0.3f);
    run->get<UiSlider>("Menu/Graphics/Box/Brightness").setValue(1.25f);
    EXPECT_FLOAT_EQ(run->settings().getFloat("musicValue"), 0.4f);
    // The two volumes act in different places: music sets the volume of the menu's own source,
    // while sound sets the listener's, which the pause also uses to mute the game.
    EXPECT_FLOAT_EQ(run->get<AudioSource>("Menu").volume, 0.4f);
    EXPECT_FLOAT_EQ(run->settings().getFloat("soundValue"), 0.3f);
    EXPECT_FLOAT_EQ(AudioSystem::of(run->world()).listenerVolume(), 0.3f);
    // 1.25 lies above the default of 1.0, so the slider's range has to reach past 1.
    EXPECT_FLOAT_EQ(run->settings().getFloat("brightness"), 1.25f);
}

TEST_F(OptionsTest, QualityCyclesFromLowWhateverIsStoredAndTheResolutionCountsOnlyInFullScreen) {
    start(R"({"floats": {"version": 1.4}, "ints": {"language": 0, "quality": 6}})");
    EXPECT_EQ(quality(), "High");  // the label shows the stored level...
    // The levels in use are 0, 2 and 6, in that order. With 6 stored, a cycle that went on from
    // the stored level would give 0 first; this one gives 2, then 6, 0 and 2 again.
    const struct {
        int level;
        const char* label;
    } cycle[] = {{2, "Medium"}, {6, "High"}, {0, "Low"}, {2, "Medium"}};
    for (const auto& step : cycle) {  // ...but the cycle starts from 0 in every run
        options->gfx_textureQuality();
        EXPECT_EQ(run->settings().getInt("quality"), step.level);
        EXPECT_EQ(QualitySettings::of(run->world()).level(), step.level);
        EXPECT_EQ(quality(), step.label);
    }

    // Six resolutions, counted 0 to 5: the sixth press wraps round to 0.
    for (int expected : {1, 2, 3, 4, 5, 0}) {
        options->game_toggleresolution();
        EXPECT_EQ(run->settings().getInt("resolution"), expected);
    }
    options->game_togglescreen();
    EXPECT_EQ(run->settings().getInt("screen"), 0);
    // The handler only stores the choice and asks for the change; the screen takes it over during
    // the next frame.
    run->frames(1);
    EXPECT_FALSE(Screen::of(run->world()).fullScreen());
    EXPECT_EQ(Screen::of(run->world()).width(), 1280);
    EXPECT_EQ(resolution(), "1280 x 720");
    options->game_toggleresolution();  // windowed: the counter stands, the mode is applied again
    options->game_toggleresolution();
    EXPECT_EQ(options->resolution, 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(run->settings().getInt("resolution", -1), 0);
    // `changeRe` marks a mode waiting to be applied. It is set even though the counter did not
    // move, and the frame that applies the mode clears it.
    EXPECT_TRUE(options->changeRe);
    run->frames(1);
    EXPECT_FALSE(options->changeRe);
    EXPECT_EQ(resolution(), "1280 x 720");
}

TEST_F(OptionsTest, AHandEditedFileKeepsWhatReadsAndDefaultsTheRest) {
    // The capture has to exist before `start`, because the warnings are written while the options
    // load.
    LogCapture log;
    start(R"({"floats": {"version": 1.4, "musicValue": 7.5, "soundValue": 0.25, "brightness": "bright"},
              "ints": {"language": 9, "screen": 3, "quality": 2, "joy": 1}})");
    // 7.5 is out of range and "bright" is no number, so both fall back to 1.0, and a "screen" of 3
    // falls back to full screen. One bad value must not spoil its neighbours: 0.25 for the sound,
    // quality 2 and joystick 1 are kept.
    EXPECT_FLOAT_EQ(run->get<UiSlider>("Menu/Volume/Box/Music").value(), 1.0f);
    EXPECT_FLOAT_EQ(run->get<UiSlider>("Menu/Volume/Box/Sound").value(), 0.25f);
    EXPECT_FLOAT_EQ(run->get<UiSlider>("Menu/Graphics/Box/Brightness").value(), 1.0f);
    EXPECT_TRUE(Screen::of(run->world()).fullScreen());
    EXPECT_EQ(text("Menu/Home/Start"), "Start");  // an unknown language reads as English
    EXPECT_EQ(quality(), "Medium");
    EXPECT_EQ(joystick(), "JoyStick:Off");
    EXPECT_TRUE(log.containsPrefix(LogLevel::Warning, "Stored option \"musicValue\""));
    EXPECT_TRUE(log.containsPrefix(LogLevel::Warning, "Stored option \"screen\""));
}

TEST_F(OptionsTest, AnUnexpectedStoredQualityLeavesTheLabelAndLogsIt) {
    LogCapture log;
    start(R"({"floats": {"version": 1.4}, "ints": {"quality": 4}})");
    // Level 0 would show the same text, so it is the log entry below that proves 4 was not taken
    // as a known level.
    EXPECT_EQ(quality(), "低");  // as the scene wrote it
    EXPECT_TRUE(log.contains(LogLevel::Info, "错误"));
}

TEST_F(OptionsTest, TheLoadingTextCyclesItsDotsOncePerSecond) {
    start(R"({"floats": {"version": 1.4}, "ints": {"language": 0}})");
    run->find("Menu/Huancong").setActive(true);
    auto& label = run->get<UiText>("Menu/Huancong/Text");
    std::vector<std::string> seen;
    for (int f = 0; f < 6 * 60; ++f) {
        // Samples in the middle of each second, 30 frames away from a change, so a shift of a
        // frame cannot alter the result. Six samples cover the four texts and the first two of the
        // next round.
        if (f % 60 == 30) seen.push_back(label.text);
        run->frames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading", "Loading."}));
    options->game_Language();
    run->find("Menu/Huancong").setActive(false);
    // The text is read without running a frame, so switching the object on must itself write the
    // first text, in the language now set.
    run->find("Menu/Huancong").setActive(true);
    EXPECT_EQ(label.text, "载入中");
}

}  // namespace
}  // namespace qm
