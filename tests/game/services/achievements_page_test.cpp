/*
 * Runs the achievements page on the desktop services with a fixed clock, in a small scene built by
 * hand. One world passes through three states in turn: nobody signed in, signed in with the second
 * achievement unlocked, and the menus switched to Chinese. Each state builds on the one before, so
 * the steps cannot be reordered.
 */
#include "game/services/achievements_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/desktop_play_services.h"
#include "engine/services/sign_in_dialog.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui_text.h"
#include "game/services/google_manager.h"
#include "service_doubles.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

// Needs a row whose child of that name carries a UiText, as Title and Date of the template below
// do.
std::string textOf(const qm::GameObject& row, const char* child) {
    return row.transform().find(child)->gameObject().getComponent<qm::UiText>()->text;
}

TEST(AchievementsPageTest, ListsEveryAchievementWithItsDateOnceUnlockedAndFollowsTheSignIn) {
    auto world = qm::test::makeWorld();
    world->project().services.achievements = {{"qm_a", "First Flutter"}, {"qm_b", "Moonward"}};
    auto& services = services_test::installed(*world, std::make_unique<qm::DesktopPlayServices>(
        *world, std::filesystem::path(),
        [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798115012)); }));
    AchievementsPage* page = nullptr;
    googleManager* google = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        google = &world->createObject("Play Games").addComponent<googleManager>();
        qm::GameObject& root = world->createObject("Achievements");
        qm::GameObject& row = world->createObject("Row", &root.transform());
        world->createObject("Title", &row.transform()).addComponent<qm::UiText>();
        world->createObject("Date", &row.transform()).addComponent<qm::UiText>();
        // The template is inactive and stands outside List, so it never counts as one of the
        // listed rows.
        row.setActive(false);
        qm::GameObject& list = world->createObject("List", &root.transform());
        qm::GameObject& player = world->createObject("Player", &root.transform());
        page = &root.addComponent<AchievementsPage>();
        page->rowTemplate = &row;
        page->rows = &list.transform();
        page->player = &player.addComponent<qm::UiText>();
    }
    world->runFrame(1.0 / 60.0);
    // Nobody signed in yet: the dialog is up, the page lists both as locked.
    ASSERT_EQ(page->Rows().size(), 2u);
    EXPECT_EQ(textOf(*page->Rows()[0], "Title"), "First Flutter");
    EXPECT_EQ(textOf(*page->Rows()[1], "Date"), AchievementsPage::kEnglish.locked);
    EXPECT_EQ(page->player->text, AchievementsPage::kEnglish.signedOut);

    services.dialog()->setName("Ada");
    services.dialog()->signIn();
    // The number counts from 0, so 1 is qm_b: the second row gets a date while the first has to
    // stay locked.
    google->setAchievement(1);
    world->runFrame(1.0 / 60.0);  // the page sees the sign-in
    ASSERT_EQ(page->Rows().size(), 2u);
    EXPECT_EQ(page->player->text, "Signed in as Ada");
    EXPECT_EQ(textOf(*page->Rows()[0], "Date"), AchievementsPage::kEnglish.locked);
    EXPECT_EQ(textOf(*page->Rows()[1], "Title"), "Moonward");
    // The clock's 1798115012 seconds are 2026-12-24 12:23:32 UTC, of which the row shows only the
    // day.
    EXPECT_EQ(textOf(*page->Rows()[1], "Date"), "2026-12-24");
    EXPECT_FLOAT_EQ(page->Rows()[1]->transform().localPosition().y, -page->rowSpacing);
    // Still two after the page has shown both the signed-out and the signed-in state: showing the
    // list anew must not pile rows up.
    EXPECT_EQ(world->findByName("List")->transform().childCount(), 2);

    // The page's own texts follow the menus' language.
    qm::test::TempDir dir;
    qm::SettingsStore store(dir.path() / "settings.json");
    store.setInt("language", 1);
    world->setSettings(&store);
    page->Refresh();
    EXPECT_EQ(page->player->text, std::string(AchievementsPage::kChinese.signedInAs) + "Ada");
    EXPECT_EQ(textOf(*page->Rows()[0], "Date"), AchievementsPage::kChinese.locked);
    // The store is declared after the world and so is destroyed before it; detaching it keeps the
    // world from holding a pointer to a store that is gone.
    world->setSettings(nullptr);
}

}  // namespace
