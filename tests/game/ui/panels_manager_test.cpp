/*
 * Checks how PanelsManager opens, closes and goes back between panels, using a small canvas built
 * from JSON in place of the real menu. The fixture's constructor loads that scene, so each case
 * begins with "Plain" already open. Panels without an animation change state within the call,
 * while "Anim" needs frames to run before it counts as closed or its button works. The way back is
 * kept on the panels themselves, in `PanelBefore`, so the order in which a case opens them decides
 * its later results.
 */
#include "game/ui/panels_manager.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_system.h"
#include "game/ui/panel_instance.h"
#include "support/game_runs.h"

namespace qm {
namespace {

using nlohmann::json;

// "Anim" has the menus' opening and closing animation; "Plain" and "Other" have none.
struct PanelsTest : ::testing::Test {
    std::unique_ptr<World> world;
    // Not owned: the component belongs to the "Canvas" object in `world`.
    PanelsManager* manager = nullptr;

    PanelsTest() {
        WorldOptions o;
        // The game's registry is needed for the loader to know game types such as PanelInstance
        // and PanelsManager by name.
        o.registry = &test::gameHooks().registry;
        world = std::make_unique<World>(std::move(o));
        // Plain panels start inactive, so one seen active later was opened by the manager.
        auto plain = [](const char* name) {
            json p = json::parse(R"({"active": false, "components": [{"type": "PanelInstance"}]})");
            p["name"] = name;
            return p;
        };
        // References are full paths from the root, so renaming the canvas, the panel or its button
        // means changing them here too.
        json anim = json::parse(R"({
            "prefab": "prefabs/ui/panel.json", "name": "Anim",
            "components": [{"type": "PanelInstance", "checkanima": true, "forcus": {"ref": "Canvas/Anim/Go"},
                            "buttons": [{"ref": "Canvas/Anim/Go"}]}],
            "children": [{"name": "Go", "components": [{"type": "UiImage"}, {"type": "UiButton"}]}]})");
        // The order of `Pages` matters: the first entry, "Plain", is the one opened at creation.
        json canvas = json::parse(R"({
            "name": "Canvas",
            "components": [{"type": "UiCanvas"}, {"type": "UiEventSystem"},
                           {"type": "PanelsManager", "Pages": [{"ref": "Canvas/Plain", "component": "PanelInstance"},
                                                               {"ref": "Canvas/Anim", "component": "PanelInstance"},
                                                               {"ref": "Canvas/Other", "component": "PanelInstance"}]}]})");
        canvas["children"] = json::array({plain("Plain"), anim, plain("Other")});
        json scene = {{"objects", json::array({canvas})}};
        DataProblems problems;
        SceneLoader(*world, problems).loadSceneJson(scene, "panels.json");
        // A constructor cannot use ASSERT, which needs to return, so problems in the scene are
        // reported with EXPECT.
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.all().front().text());
        manager = world->find("Canvas")->getComponent<PanelsManager>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->runFrame(1.0 / 60.0);
    }
    // Only for the three names in the scene: `GetPanel` gives null for an unknown name, and this
    // dereferences it.
    PanelInstance& page(const char* name) { return *manager->GetPanel(name); }
    bool active(const char* name) { return page(name).gameObject().activeSelf(); }
};

TEST_F(PanelsTest, TheFirstPageOpensAtCreationAndOpeningAnotherClosesIt) {
    EXPECT_EQ(manager->currentPanelName(), "Plain");
    EXPECT_TRUE(active("Plain"));
    manager->OpenPanelByName("Anim");
    EXPECT_FALSE(active("Plain"));  // no animation: deactivated at once
    EXPECT_TRUE(active("Anim"));
    EXPECT_EQ(page("Anim").PanelBefore.get(), &page("Plain"));
    frames(30);

    manager->OpenPanelByName("Other");
    EXPECT_TRUE(active("Anim"));  // still playing its closing animation
    EXPECT_FALSE(page("Anim").isClosed);
    // The closing animation has to end within these 15 frames; only then is the panel marked
    // closed and deactivated.
    frames(15);
    EXPECT_TRUE(page("Anim").isClosed);
    EXPECT_FALSE(active("Anim"));

    // Going back must not record "Other" as the way back from "Anim". If it did, the second step
    // would return to "Other" and never reach "Plain".
    manager->OpenPreviousPanel();  // back to Anim, whose own PanelBefore is kept
    EXPECT_EQ(manager->currentPanelName(), "Anim");
    EXPECT_EQ(page("Anim").PanelBefore.get(), &page("Plain"));
    manager->OpenPreviousPanel();
    EXPECT_EQ(manager->currentPanelName(), "Plain");
}

TEST_F(PanelsTest, BackRules) {
    // On the first panel opened there is nowhere to go back to.
    manager->OpenPreviousPanel();
    EXPECT_EQ(manager->currentPanelName(), "Plain");
    // Opening the current panel again makes it its own way back.
    manager->OpenPanelByName("Plain");
    EXPECT_EQ(page("Plain").PanelBefore.get(), &page("Plain"));
    manager->OpenPreviousPanel();
    EXPECT_EQ(manager->currentPanelName(), "Plain");
    // An explicit previous panel wins, once.
    manager->OpenPanelByName("Other");
    // "Other" was opened from "Plain", so its own link leads there. The explicit choice overrides
    // it for one step, after which the flag is cleared.
    manager->SetPreviousPanel(&page("Anim"));
    manager->OpenPreviousPanel();
    EXPECT_EQ(manager->currentPanelName(), "Anim");
    EXPECT_FALSE(manager->setPreviousPanel);
    // Without saving the previous panel, PanelBefore stays as it was.
    manager->OpenPanelByNameNoPreviousSave("Other");
    EXPECT_EQ(manager->currentPanelName(), "Other");
    // "Other" was opened from "Anim" this time, but its link still names "Plain" from the earlier
    // opening.
    EXPECT_EQ(page("Other").PanelBefore.get(), &page("Plain"));
}

TEST_F(PanelsTest, ToggleCloseAndUnknownNames) {
    EXPECT_TRUE(manager->IsPanelOpened("Plain"));
    // The result tells whether the panel is open after the call: false when it was just closed,
    // true when opened, and false for an unknown name.
    EXPECT_FALSE(manager->TogglePanelByName("Plain"));  // open: closes it
    EXPECT_FALSE(active("Plain"));
    EXPECT_EQ(manager->currentPanelName(), "");
    EXPECT_TRUE(manager->TogglePanelByName("Plain"));
    EXPECT_TRUE(active("Plain"));
    manager->ClosePanelByName("Plain");
    EXPECT_FALSE(active("Plain"));
    EXPECT_FALSE(manager->TogglePanelByName("Nope"));
    EXPECT_FALSE(manager->IsPanelOpened("Nope"));
    // Opening or closing an unknown name has to be harmless: no panel is created for it.
    manager->OpenPanelByName("Nope");
    manager->ClosePanelByName("Nope");
    EXPECT_EQ(manager->GetPanel("Nope"), nullptr);
    manager->OpenPanelByName("Other");
    manager->DisableAllPanels();
    EXPECT_FALSE(active("Other"));
}

TEST_F(PanelsTest, ButtonsWaitForTheOpeningAnimationAndTheFocusMovesToTheFirstControl) {
    manager->OpenPanelByName("Anim");
    frames(1);
    auto& go = *world->find("Canvas/Anim/Go")->getComponent<UiButton>();
    // The focus is already on the button while it is still disabled: it moves within the first
    // frame, and the button is enabled only once the opening animation has ended.
    EXPECT_FALSE(go.enabled());
    EXPECT_EQ(UiEventSystem::current(*world)->selectedPath(), "Canvas/Anim/Go");
    frames(20);
    EXPECT_TRUE(go.enabled());
    manager->CloseAllPanels();
    frames(15);
    // Closing switches the button off again, so the second opening starts from the same state as
    // the first and has to enable it anew.
    EXPECT_FALSE(go.enabled());
    EXPECT_FALSE(active("Anim"));
    // Reopened, the animation plays from its first state again.
    manager->OpenPanelByName("Anim");
    frames(1);
    EXPECT_FALSE(go.enabled());
    frames(20);
    EXPECT_TRUE(go.enabled());
}

}  // namespace
}  // namespace qm
