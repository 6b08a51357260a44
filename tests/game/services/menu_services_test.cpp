/*
 * Runs the content folder's menu scene once, past the splash to the home panel, and follows one
 * player through it: signed in at first, then into the achievements page and back, then signed
 * out. The steps share a single MenuRun, so their order matters: the sign-out comes last because
 * the achievements page is expected to show the player's name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/services/house_banner_view.h"
#include "engine/services/local_profile.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/services/achievements_page.h"
#include "game/services/google_manager.h"
#include "game/ui/menu_run.h"
#include "game/ui/menu_settings.h"

// The game services in the menu scene of the content folder.
namespace qm {
namespace {

TEST(MenuServicesTest, TheMenuHasTheSignInCornerTheAchievementsPageAndTheBanner) {
    test::MenuRun run;  // with a signed-in player
    run.pastSplash();
    ASSERT_EQ(run.panel(), "Home");
    googleManager& google = run.get<googleManager>("Menu/PlayGames");
    EXPECT_TRUE(google.getUser());
    // Signed in, SignOut holds the place at x -170 and SignIn stands at 530; the sign-out below
    // must bring SignIn to -170.
    EXPECT_EQ(run.find("Menu/Home/SignIn").transform().localPosition(), Vec3(530.0f, 129.0f, 0.0f));
    EXPECT_EQ(run.find("Menu/Home/SignOut").transform().localPosition(), Vec3(-170.0f, 129.0f, 0.0f));
    EXPECT_NE(run.world().findByName("HouseBanner"), nullptr);

    run.get<UiButton>("Menu/Home/Achievements").click();
    run.frames(20);
    ASSERT_EQ(run.panel(), "Achievements");
    const AchievementsPage& page = run.get<AchievementsPage>("Menu/Achievements");
    ASSERT_EQ(page.Rows().size(), 4u);  // this build's four, from content/project.json
    const AchievementsPage::Texts& texts =
        MenuSettings::chinese(run.world()) ? AchievementsPage::kChinese : AchievementsPage::kEnglish;
    // Nothing has been unlocked in this run, so each row shows the locked text where a date would
    // stand.
    for (const auto& row : page.Rows()) {
        EXPECT_FALSE(row->transform().find("Title")->gameObject().getComponent<UiText>()->text.empty());
        EXPECT_EQ(row->transform().find("Date")->gameObject().getComponent<UiText>()->text,
                  texts.locked);
    }
    EXPECT_EQ(run.get<UiText>("Menu/Achievements/Box/Player").text, std::string(texts.signedInAs) + "Tester");
    run.get<UiButton>("Menu/Achievements/Box/Back").click();
    run.frames(20);
    EXPECT_EQ(run.panel(), "Home");

    run.get<UiButton>("Menu/Home/SignOut").click();
    EXPECT_FALSE(google.getUser());
    EXPECT_EQ(run.find("Menu/Home/SignIn").transform().localPosition().x, -170.0f);
    // The profile lies beside the settings file; loading it from disk shows that the sign-out was
    // saved, not only held in memory.
    const std::filesystem::path profile = run.settings().file().parent_path() / "profile.json";
    EXPECT_FALSE(LocalProfile::load(profile).signedIn);
}

}  // namespace
}  // namespace qm
