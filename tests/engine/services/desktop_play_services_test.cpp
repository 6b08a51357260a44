/*
 * Plays through signing in, signing out and unlocking achievements with the desktop services, on a
 * fixed clock and a scratch folder. GameRun builds a world, points it at the stored settings,
 * installs the services and keeps a plain pointer to them for the tests. Requests answer through
 * callbacks: a silent one at once, an interactive one when its dialog is confirmed or cancelled.
 * What has to last is checked by starting another GameRun on the same folder or by loading the
 * profile file directly.
 */
#include "engine/services/desktop_play_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/input/input_map.h"
#include "engine/log/log_capture.h"
#include "engine/services/service_popup.h"
#include "engine/services/sign_in_dialog.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace qm {
namespace {

// 2026-12-24T12:23:32Z.
const std::chrono::system_clock::time_point kNow{std::chrono::seconds(1798115012)};

// A world with stored settings in a scratch folder, so the profile lives beside them; a
// new GameRun on the same folder is a restart of the game.
struct GameRun {
    // Must stay the first member, since the store's path is built from it.
    const test::TempDir& dir;
    SettingsStore store{dir.path() / "settings.json"};
    // Declared after the store and so destroyed before it, which keeps the pointer given to
    // setSettings valid for the world's whole life.
    std::unique_ptr<World> world = test::makeWorld();
    DesktopPlayServices* services = nullptr;

    explicit GameRun(const test::TempDir& d) : dir(d) {
        // Comes before profileFileFor, which works out the profile's place from the world.
        world->setSettings(&store);
        world->project().services.achievements = {{"qm_a", "First Flutter"}, {"qm_b", "Moonward"}};
        auto desktop =
            std::make_unique<DesktopPlayServices>(*world, DesktopPlayServices::profileFileFor(*world), [] { return kNow; });
        // Taken before the move below, which hands ownership over and empties desktop.
        services = desktop.get();
        PlayServices::install(*world, std::move(desktop));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(1.0 / 60.0);
    }
    // Returns the answer given during the call, or nothing. The callback writes to a local, so use
    // this only for requests that answer before it returns: silent ones, or an interactive one
    // refused because a dialog is already up.
    std::optional<SignInResult> signIn(bool interactive) {
        std::optional<SignInResult> got;
        auto done = [&got](const SignInResult& r) { got = r; };
        if (interactive)
            services->signInInteractively({}, done);
        else
            services->signInSilently({}, done);
        return got;
    }
    // Signs in through the dialog as `name`.
    void signInAs(const std::string& name) {
        std::optional<SignInResult> got;
        services->signInInteractively({}, [&got](const SignInResult& r) { got = r; });
        // A fatal failure here leaves just this helper; the calling test goes on.
        ASSERT_NE(services->dialog(), nullptr);
        services->dialog()->setName(name);
        services->dialog()->signIn();
        ASSERT_TRUE(got && got->success);
    }
};

TEST(DesktopPlayServicesTest, TheDialogMakesTheProfileAndALaterStartSignsInSilently) {
    test::TempDir dir;
    const auto profileFile = dir.path() / "profile.json";
    {
        // The inner block ends this run, world and store included, before the next one opens the
        // same folder.
        GameRun run(dir);
        EXPECT_EQ(&PlayServices::of(*run.world), run.services);
        EXPECT_EQ(run.services->availability(), PlayServices::kAvailable);
        auto silent = run.signIn(false);
        ASSERT_TRUE(silent);
        EXPECT_FALSE(silent->success);
        EXPECT_EQ(silent->statusCode, static_cast<int>(SignInStatus::SignInRequired));

        // The sign-in screen answers when the player does; a second request meanwhile is refused.
        std::optional<SignInResult> first;
        run.services->signInInteractively({}, [&first](const SignInResult& r) { first = r; });
        EXPECT_FALSE(first);
        ASSERT_NE(run.services->dialog(), nullptr);
        EXPECT_EQ(run.services->dialog()->name(), "Player");
        EXPECT_EQ(run.signIn(true)->statusCode, static_cast<int>(SignInStatus::InProgress));
        run.services->dialog()->cancel();
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->success);
        EXPECT_EQ(first->statusCode, static_cast<int>(SignInStatus::Cancelled));
        // Cancelling leaves no trace: no file and no account.
        EXPECT_FALSE(std::filesystem::exists(profileFile));
        EXPECT_FALSE(run.services->lastSignedInAccount());

        run.signInAs("Ada");
        ASSERT_TRUE(run.services->lastSignedInAccount());
        EXPECT_EQ(run.services->lastSignedInAccount()->displayName, "Ada");
        EXPECT_TRUE(std::filesystem::exists(profileFile));
        // The dialog's object is looked for only after a frame has run, not straight after signing
        // in.
        run.frames(1);
        EXPECT_EQ(run.world->findByName("SignInDialog"), nullptr);
    }
    {
        GameRun restart(dir);
        // A stored profile alone signs nobody in; the game has to ask first, silently or not.
        EXPECT_FALSE(restart.services->lastSignedInAccount());
        EXPECT_TRUE(restart.signIn(false)->success);
        EXPECT_EQ(restart.services->lastSignedInAccount()->displayName, "Ada");
        bool done = false;
        restart.services->signOut({}, [&done] { done = true; });
        EXPECT_TRUE(done);
        EXPECT_FALSE(restart.services->lastSignedInAccount());
    }
    // Signing out is remembered across a restart, so the silent request fails although the profile
    // still holds the player.
    GameRun afterSignOut(dir);
    EXPECT_FALSE(afterSignOut.signIn(false)->success);
    // Signing in again keeps the same player, offered by name.
    const std::string id = afterSignOut.services->profile().playerId;
    afterSignOut.services->signInInteractively({}, [](const SignInResult&) {});
    EXPECT_EQ(afterSignOut.services->dialog()->name(), "Ada");
    afterSignOut.services->dialog()->signIn();
    EXPECT_EQ(afterSignOut.services->profile().playerId, id);
}

TEST(DesktopPlayServicesTest, TheDialogTakesTypedNamesAndGivesTheMenuItsKeysBack) {
    test::TempDir dir;
    GameRun run(dir);
    UiEventSystem* events = nullptr;
    GameObject* menuButton = nullptr;
    {
        World::CreationBatch batch(*run.world);
        GameObject& menu = run.world->createObject("Menu");
        menu.addComponent<UiCanvas>();
        events = &menu.addComponent<UiEventSystem>();
        menuButton = &run.world->createObject("SignIn", &menu.transform());
        menuButton->addComponent<UiButton>();
    }
    run.frames(1);
    // Gives the dialog a selection to put back when it closes; the check after the return key
    // looks for this button.
    events->setSelectedGameObject(menuButton);
    std::optional<SignInResult> got;
    run.services->signInInteractively({}, [&got](const SignInResult& r) { got = r; });
    EXPECT_FALSE(events->sendNavigationEvents);
    EXPECT_EQ(events->selectedPath(), "SignInDialog/Shade/Box/SignIn");

    // The menu opening a panel meanwhile does not get the keys while the dialog is up.
    run.frames(1);
    // Acts as a menu that grabs selection and navigation while the dialog is open. One frame later
    // the dialog has taken both back.
    events->setSelectedGameObject(menuButton);
    events->sendNavigationEvents = true;
    run.frames(1);
    EXPECT_FALSE(events->sendNavigationEvents);
    EXPECT_EQ(events->selectedPath(), "SignInDialog/Shade/Box/SignIn");

    DeviceState& keys = InputMap::of(*run.world).devices();
    // Down for one frame and up for the next, so pressing the same key again counts as a new
    // press.
    auto press = [&](const std::string& key) {
        keys.setKey(key, true);
        run.frames(1);
        keys.setKey(key, false);
        run.frames(1);
    };
    // One for each letter of the offered name \"Player\".
    for (int i = 0; i < 6; ++i) press("backspace");
    EXPECT_EQ(run.services->dialog()->name(), "");
    keys.setKey("left shift", true);
    press("m");
    keys.setKey("left shift", false);
    // Shift is up again, so these letters stay small. The slash is not accepted in a name: eight
    // keys after the M add only seven characters... \"oth 7-\" is what remains.
    for (const char* k : {"o", "t", "h", "space", "7", "-", "/"}) press(k);
    EXPECT_EQ(run.services->dialog()->name(), "Moth 7-");
    press("return");
    ASSERT_TRUE(got && got->success);
    EXPECT_EQ(run.services->lastSignedInAccount()->displayName, "Moth 7-");
    // Closing the dialog gives back both things it took: navigation and the earlier selection.
    EXPECT_TRUE(events->sendNavigationEvents);
    EXPECT_EQ(events->selected(), menuButton);

    // The pointer's path: the dialog's Cancel button.
    got.reset();
    // The answer was cleared just above, so the check below can only be met by this second
    // request.
    run.services->signInInteractively({}, [&got](const SignInResult& r) { got = r; });
    GameObject* dialog = run.world->findByName("SignInDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->transform().find("Shade/Box/Cancel")->gameObject().getComponent<UiButton>()->click();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->statusCode, static_cast<int>(SignInStatus::Cancelled));
}

TEST(DesktopPlayServicesTest, AnUnlockIsKeptWithItsDateAndAnnouncedOnce) {
    test::TempDir dir;
    GameRun run(dir);
    LogCapture log;
    run.services->unlockAchievement("qm_a");  // nobody signed in
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Achievement qm_a not unlocked: no player is signed in"));
    run.signInAs("Ada");
    run.services->setViewForPopups();
    // Tested further down through the box's place: centred at 1280 / 2 = 640 and the margin below
    // the top edge, with y growing upwards.
    run.services->setGravityForPopups(PopupGravity::kTop | PopupGravity::kCenterHorizontal);
    run.services->unlockAchievement("qm_nope");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Achievement qm_nope not unlocked: it is not one of this build's achievements"));

    // Unlocked in the order b, a, b, so that popups in unlock order can be told apart from the
    // order of the project's list.
    run.services->unlockAchievement("qm_b");
    run.services->unlockAchievement("qm_a");
    run.services->unlockAchievement("qm_b");  // already kept: nothing new
    run.frames(1);
    ServicePopup* popup = run.services->popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), "Moonward");
    UiFrame frame;
    ASSERT_TRUE(UiCanvas::frameOf(popup->gameObject().transform().find("Box")->gameObject(), {1280.0f, 720.0f}, frame));
    EXPECT_FLOAT_EQ(frame.canvasRect().center().x, 640.0f);
    EXPECT_FLOAT_EQ(frame.canvasRect().yMax(), 720.0f - ServicePopup::kEdgeMargin);
    // Shown one after the other, each for its time on the real clock.
    run.frames(static_cast<int>((ServicePopup::kShowSeconds + 2 * ServicePopup::kFadeSeconds) * 60.0f) + 2);
    ASSERT_NE(run.services->popup(), nullptr);
    EXPECT_EQ(run.services->popup()->text(), "First Flutter");
    // Five seconds, enough for the second popup to go; no third follows, as the repeated unlock
    // was not announced.
    run.frames(300);
    EXPECT_EQ(run.services->popup(), nullptr);
    EXPECT_EQ(run.services->popupsShown(), 2);

    const auto records = run.services->loadAchievements();
    ASSERT_EQ(records.size(), 2u);
    // The list follows the project's order, not the order of unlocking: qm_a comes first although
    // qm_b was unlocked before it.
    EXPECT_EQ(records[0].title, "First Flutter");
    EXPECT_TRUE(records[0].unlocked);
    EXPECT_EQ(records[0].unlockedAt, "2026-12-24T12:23:32Z");
    // Read from disk, so the unlocks were already written while the game was running.
    EXPECT_EQ(LocalProfile::load(dir.path() / "profile.json").unlocks.size(), 2u);
    // Signed out, the list shows nothing unlocked; the profile keeps the unlocks.
    run.services->signOut({}, nullptr);
    for (const auto& r : run.services->loadAchievements()) EXPECT_FALSE(r.unlocked);
    EXPECT_EQ(run.services->profile().unlocks.size(), 2u);
}

TEST(DesktopPlayServicesTest, ADamagedProfileStartsFreshAndSigningInWritesAGoodOne) {
    test::TempDir dir;
    // Well-formed JSON with one wrong type: signedIn is a string where a boolean belongs.
    dir.write("profile.json", R"({"player": {"id": "local-1", "name": "Ada", "signedIn": "yes"}})");
    GameRun run(dir);
    LogCapture log;
    // The damaged profile counts as having no player signed in, so the answer is the same as on a
    // first start.
    EXPECT_EQ(run.signIn(false)->statusCode, static_cast<int>(SignInStatus::SignInRequired));
    EXPECT_TRUE(log.containsPrefix(LogLevel::Warning, "Player profile " + (dir.path() / "profile.json").string() +
                                                          ": /player/signedIn: expected true or false"));
    run.signInAs("Ada");
    EXPECT_TRUE(LocalProfile::load(dir.path() / "profile.json").signedIn);
    // Still the single warning about the damaged file: neither signing in nor loading the
    // rewritten profile added another.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace qm
