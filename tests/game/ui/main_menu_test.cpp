/*
 * Plays the menu scene headless, frame by frame, and checks which panel is current, where the
 * focus sits and which objects are active. Input goes in through the simulated keys and window
 * focus; results come back from the scene's objects, the stored settings and `We::theM`, whose
 * `ready` and `inGame` some cases also set by hand to reach a state without playing up to it. Each
 * MenuFlowTest case makes its own MenuRun and hands it to `startFrom` first, because key presses
 * only mean what the test expects once the splash has gone and Home has the focus. The later cases
 * go on into the game scene and, in one, back again.
 */
#include "game/ui/main_menu_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_manager.h"
#include "engine/input/on_screen_joystick.h"
#include "game/levels/in_scene_level_switcher.h"
#include "engine/ui/ui_text.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/ui/logo_start.h"
#include "game/ui/panel_instance.h"
#include "game/ui/select_the_level.h"
#include "game/ui/menu_run.h"

namespace qm {
namespace {

TEST(SplashTest, WaitFadeInHomeHoldFadeOutThenTheBackground) {
    test::MenuRun run;
    auto& logo = run.get<LogoStart>("Menu/Logo");
    auto& title = run.get<UiText>("Menu/Logo/Title");
    int fadeInStart = -1, homeAt = -1, fadeOutStart = -1, backgroundStart = -1, goneAt = -1;
    // Each milestone keeps the first frame on which its condition held, with -1 for "not seen
    // yet". The expected end is about frame 62 + 125 + 60 + 125 + 125 = 497, so the limit of 700
    // only stops a splash that never finishes.
    for (int f = 1; f <= 700 && goneAt < 0; ++f) {
        run.frames(1);
        if (fadeInStart < 0 && title.color.a > 0.0f) fadeInStart = f;
        if (homeAt < 0 && run.panel() == "Home") {
            homeAt = f;
            // Home may open only under a fully opaque title, which takes 1 / 0.008 = 125 steps of
            // fade-in.
            EXPECT_GE(title.color.a, 1.0f);
        }
        // The title is also below full opacity during the fade-in, so this waits for `homeAt`;
        // without that test it would record frame 1.
        if (fadeOutStart < 0 && homeAt > 0 && title.color.a < 1.0f) fadeOutStart = f;
        if (backgroundStart < 0 && logo.a == 3) backgroundStart = f;
        if (!run.find("Menu/Logo").activeSelf()) goneAt = f;
    }
    // One second (60 frames) of wait, 125 frames of fade-in at 0.008 a frame, "Home", one
    // second of hold, 125 frames of text fade-out, 125 of background fade.
    EXPECT_EQ(fadeInStart, 62);  // the wait ends after frame 61's updates
    // Each stage is measured from the one before it, so a one-frame rounding difference early on
    // does not add up over the later checks.
    EXPECT_NEAR(homeAt, fadeInStart + 125, 1);
    EXPECT_NEAR(fadeOutStart, homeAt + 60, 1);
    EXPECT_NEAR(backgroundStart, fadeOutStart + 125, 1);
    EXPECT_NEAR(goneAt, backgroundStart + 125, 1);
    EXPECT_EQ(logo.a, 4);
}

// Each row starts a separate run from its own settings file. A stored version below 1.4 has its
// language overwritten (0 becomes 1) and its key bindings dropped; a stored 1.4 leaves both alone.
TEST(VersionRuleTest, FirstStartAndUpgradeSetChineseAndTheDefaultControlsOnce) {
    // In a raw string the backslashes stay in the text, so the JSON holds the bindings as one
    // string with escaped quotes, not as a nested object.
    const std::string rebound = R"("inputBindings": "{\"Jump\": [{\"key\": \"j\"}]}")";
    struct Case {
        const char* what;
        std::string file;
        int language;
        bool bindingsKept;
    };
    const Case cases[] = {
        {"fresh install", "", 1, true},
        {"upgrade from 1.3", R"({"floats": {"version": 1.3}, "ints": {"language": 0}, "strings": {)" + rebound + "}}", 1, false},
        {"already 1.4", R"({"floats": {"version": 1.4}, "ints": {"language": 0}, "strings": {)" + rebound + "}}", 0, true},
    };
    for (const Case& c : cases) {
        test::MenuRun run(c.file);
        run.frames(1);
        EXPECT_FLOAT_EQ(run.settings().getFloat("version"), 1.4f) << c.what;
        // The default of -1 keeps a missing key from passing as the stored 0 that the last row
        // expects.
        EXPECT_EQ(run.settings().getInt("language", -1), c.language) << c.what;
        const bool hasBinding = run.settings().hasKey("inputBindings");
        // A fresh install has no stored bindings to keep or lose, so its `bindingsKept` is not
        // checked.
        if (!c.file.empty()) {
            EXPECT_EQ(hasBinding, c.bindingsKept) << c.what;
        }
    }
}

struct MenuFlowTest : ::testing::Test {
    // A failed ASSERT in here returns from this helper only; the calling test still carries on
    // with its next statement.
    void startFrom(test::MenuRun& run) {
        run.pastSplash();
        ASSERT_EQ(run.panel(), "Home");
        ASSERT_EQ(run.focus(), "Menu/Home/Start");
    }
};

TEST_F(MenuFlowTest, StartWithNoLevelReachedBeginsANewGame) {
    test::MenuRun run;
    startFrom(run);
    // No "nowlevel" is stored in this run, so Start skips the level selection and begins loading
    // straight away, with `levelNum` at -1 in place of a chosen level.
    run.key("return");
    theManager& manager = *We::theM.get();
    EXPECT_TRUE(manager.ready);
    EXPECT_EQ(manager.levelNum, -1);
    EXPECT_TRUE(run.find("Menu/Loading").activeSelf());
    EXPECT_TRUE(run.find("Menu/Huancong").activeSelf());  // a new game shows the cover
    EXPECT_FALSE(run.find("Menu/Background").activeSelf());
    EXPECT_EQ(run.panel(), "");
}

TEST_F(MenuFlowTest, StartWithAReachedLevelOpensTheLevelSelection) {
    test::MenuRun run(R"({"floats": {"version": 1.4}, "ints": {"language": 1, "nowlevel": 5}})");
    startFrom(run);
    run.key("return");
    EXPECT_EQ(run.panel(), "SelectLevel");
    EXPECT_FALSE(We::theM->ready);
    auto& selector = run.get<selectTheLevel>("Menu/SelectLevel/Selector");
    EXPECT_EQ(selector.cardCount(), 31);
    EXPECT_EQ(selector.currentIndex, 5);
    EXPECT_FALSE(run.find("Menu/Loading").activeSelf());

    // Confirming starts the chosen level: its card covers the screen, then the game loads.
    run.frames(30);
    run.key("return");
    EXPECT_TRUE(We::theM->ready);
    EXPECT_EQ(We::theM->levelNum, 5);
    // `ready` and `levelNum` are set by the key press itself, while the loading screen follows
    // only after the card has had these 45 frames to cover the screen.
    run.frames(45);
    EXPECT_TRUE(run.find("Menu/Loading").activeSelf());
    EXPECT_FALSE(run.find("Menu/Huancong").activeSelf());  // a chosen level shows its card instead
    EXPECT_FALSE(run.find("Menu/SelectLevel/Selector/Content").activeSelf());
    EXPECT_FALSE(selector.card(4)->activeSelf());
    EXPECT_TRUE(selector.card(5)->activeSelf());
}

TEST_F(MenuFlowTest, PauseOnlyWhilePlayingAndCancelGoesBackOrResumes) {
    test::MenuRun run;
    startFrom(run);
    theManager& manager = *We::theM.get();
    AudioSystem& audio = AudioSystem::of(run.world());
    // With Home closed no panel is open, as during play, so Escape can mean "pause" and not "go
    // back".
    run.menu().ClosePanelByName("Home");

    // A respawn is running: play is off while a start is still under way.
    manager.ready = true;
    run.key("escape");
    EXPECT_EQ(run.panel(), "");

    manager.inGame = true;
    // The on-screen controls are shown first so that the pause has something to hide and the
    // resume something to bring back.
    run.menu().openControll();
    run.key("escape");
    EXPECT_EQ(run.panel(), "GamePanel");
    // Pausing does three things, checked here together: it stops the world's time, mutes the
    // listener and hides the controls. Resuming has to undo all three. The key presses in between
    // run at time scale 0, so the menu must react without scaled time passing.
    EXPECT_EQ(run.world().time().timeScale(), 0.0f);
    EXPECT_EQ(audio.listenerVolume(), 0.0f);
    EXPECT_FALSE(run.find("Menu/Controls").activeSelf());

    run.menu().OpenPanelByName("GameOption");
    run.key("escape");  // "Cancel" in the options goes back to the pause panel
    EXPECT_EQ(run.panel(), "GamePanel");
    run.key("escape");  // and on the pause panel resumes
    EXPECT_EQ(run.panel(), "");
    EXPECT_EQ(run.world().time().timeScale(), 1.0f);
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
    EXPECT_TRUE(run.find("Menu/Controls").activeSelf());

    // Losing the window's focus pauses play too.
    run.devices().setFocused(false);
    // The device state is read while a frame runs, so the loss of focus shows only after this one.
    run.frames(1);
    EXPECT_EQ(run.panel(), "GamePanel");
}

// The panels are opened in the order Home, GameOption, Volume, and each Cancel takes one step back
// along that chain. While `ready` is set the same key leaves the current panel alone, so a start
// under way cannot be backed out of.
TEST_F(MenuFlowTest, CancelInTheMenuGoesBackUnlessAStartIsUnderWay) {
    test::MenuRun run;
    startFrom(run);
    run.menu().OpenPanelByName("GameOption");
    run.menu().OpenPanelByName("Volume");
    run.key("escape");
    EXPECT_EQ(run.panel(), "GameOption");
    We::theM->ready = true;
    run.key("escape");
    EXPECT_EQ(run.panel(), "GameOption");
    We::theM->ready = false;
    // Backspace works as Cancel just as Escape does.
    run.key("backspace");
    EXPECT_EQ(run.panel(), "Home");
    // Home was the first panel: nothing before it.
    run.key("escape");
    EXPECT_EQ(run.panel(), "Home");
}

TEST_F(MenuFlowTest, TheExitDialogTakesTheFocusAndGivesItBack) {
    test::MenuRun run;
    startFrom(run);
    run.menu().showExitPanel();
    EXPECT_TRUE(run.find("Menu/Home/ExitPanel").activeSelf());
    EXPECT_EQ(run.focus(), "Menu/Home/ExitPanel/Button");
    // The focus begins on the dialog's other button, so one step to the right is needed before
    // Return answers "No". Closing the dialog then has to put the focus back on Start, or the
    // keyboard would be left without a selected control on Home.
    run.key("right");
    EXPECT_EQ(run.focus(), "Menu/Home/ExitPanel/No");
    run.key("return");
    EXPECT_FALSE(run.find("Menu/Home/ExitPanel").activeSelf());
    EXPECT_EQ(run.focus(), "Menu/Home/Start");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

int menuRoots(World& world) {
    int n = 0;
    // Roots already marked for destruction are left out, so a copy of the menu that has asked to
    // be removed does not count.
    for (GameObject* root : world.rootObjects())
        if (root->name() == "Menu" && !root->isMarkedForDestruction()) ++n;
    return n;
}

TEST_F(MenuFlowTest, ANewGameHandsPlayToTheGameSceneAndTheWayBackLeadsHome) {
    test::MenuRun run;
    startFrom(run);
    run.key("return");
    // Waits at most 120 frames, two seconds, and stops on the first frame of play; if play never
    // starts, the checks below fail and the loop still ends.
    for (int i = 0; i < 120 && !We::theM->inGame; ++i) run.frames(1);
    EXPECT_EQ(run.world().scenes().activeScene().buildIndex, 1);
    EXPECT_TRUE(We::theM->inGame);  // the game rule called readyGame at once: no card to fade
    EXPECT_FALSE(run.find("Menu/Loading").activeSelf());
    EXPECT_FALSE(run.find("Menu/Huancong").activeSelf());
    EXPECT_TRUE(run.find("Menu/Controls").activeSelf());
    EXPECT_TRUE(We::theM->gameRule);

    run.key("escape");
    ASSERT_EQ(run.panel(), "GamePanel");
    run.menu().BackGame();
    run.frames(5);
    EXPECT_EQ(run.world().scenes().activeScene().buildIndex, 0);
    EXPECT_EQ(menuRoots(run.world()), 1);  // the copy the menu scene brought removed itself
    EXPECT_FALSE(We::theM->inGame);
    // BackGame was called from the pause, where the time scale was 0, so this shows that leaving
    // the game also lifts the pause.
    EXPECT_EQ(run.world().time().timeScale(), 1.0f);
    run.frames(125);  // two seconds on
    EXPECT_EQ(run.panel(), "Home");
    // Home must come back as a first panel. A link left over from the pause panel would let Cancel
    // lead from Home into it.
    EXPECT_FALSE(run.menu().GetPanel("Home")->PanelBefore);
    EXPECT_FALSE(run.find("Menu/Huancong").activeSelf());
    EXPECT_TRUE(run.get<AudioSource>("Menu").isPlaying());
}

TEST_F(MenuFlowTest, OnlyTheMenusOnScreenControlsShowInAPlayedScene) {
    test::MenuRun run;
    startFrom(run);
    run.key("return");
    for (int i = 0; i < 120 && !We::theM->inGame; ++i) run.frames(1);
    ASSERT_TRUE(We::theM->inGame);
    // The game scene's own manager, for runs without the menu, keeps its controls off.
    const auto live = run.world().findObjectsOfType<OnScreenJoystick>();
    // This is an ASSERT because `front()` on an empty vector is undefined.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live.front()->gameObject().path(), "Menu/Controls");
    run.key("escape");
    ASSERT_EQ(run.panel(), "GamePanel");
    EXPECT_TRUE(run.world().findObjectsOfType<OnScreenJoystick>().empty()) << "a joystick shows through the pause";
}

TEST_F(MenuFlowTest, LosingTheWindowsFocusPausesPlayButNotTheMenu) {
    test::MenuRun run;
    startFrom(run);
    // The same loss of focus is tried first in the menu, where it must change nothing, and then in
    // play, where it must pause.
    run.devices().setFocused(false);
    run.frames(2);
    run.devices().setFocused(true);
    run.frames(2);
    EXPECT_EQ(run.panel(), "Home");

    run.key("return");
    for (int i = 0; i < 120 && !We::theM->inGame; ++i) run.frames(1);
    ASSERT_TRUE(We::theM->inGame);
    run.devices().setFocused(false);
    run.frames(2);
    EXPECT_EQ(run.panel(), "GamePanel");
    EXPECT_EQ(run.world().time().timeScale(), 0.0f);
    // Coming back leaves the game paused until the player resumes it.
    run.devices().setFocused(true);
    run.frames(10);
    EXPECT_EQ(run.panel(), "GamePanel");
    EXPECT_EQ(run.world().time().timeScale(), 0.0f);
}

TEST_F(MenuFlowTest, AChosenLevelStartsThereOnceItsCardHasFaded) {
    test::MenuRun run(R"({"floats": {"version": 1.4}, "ints": {"language": 1, "nowlevel": 2}})");
    startFrom(run);
    run.key("return");  // the level selection
    run.frames(30);
    run.key("return");  // play level 2
    // The wait ends on the scene change, not on `inGame`, so that the state in between can be
    // checked: the game scene is active while the card still covers it and play is off.
    for (int i = 0; i < 200 && run.world().scenes().activeScene().buildIndex != 1; ++i) run.frames(1);
    ASSERT_EQ(run.world().scenes().activeScene().buildIndex, 1);
    EXPECT_FALSE(We::theM->inGame);  // the card fades first: a second, then 100 frames
    EXPECT_EQ(run.panel(), "SelectLevel");
    // One second of hold and 100 frames of fade, with 5 frames to spare.
    run.frames(60 + 100 + 5);
    EXPECT_TRUE(We::theM->inGame);
    EXPECT_EQ(run.panel(), "");
    InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(run.world());
    ASSERT_NE(switcher, nullptr);
    // The stored "nowlevel" of 2 has travelled from the selection through the scene change to the
    // game scene's switcher.
    EXPECT_EQ(switcher->m_CurrentIndex, 2);
}

}  // namespace
}  // namespace qm
