/*
 * Checks that JoyControll switches vibration, labels it in the player's language and shows one of
 * two pictures. State passes through the settings store, where "zhengdong" is 0 for on and 1 for
 * off, and "language" is 1 for Chinese. Each case rewrites the store, calls one method and reads
 * the results back.
 */
#include "game/input/joy_controll.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/ui/ui_text.h"
#include "engine/settings/settings_store.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

struct JoyControllTest : ::testing::Test {
    qm::test::TempDir dir;
    // Member order matters: the store needs the path of dir, and the world is given a pointer to
    // the store. Destruction runs in reverse, so the world goes first and the directory last.
    qm::SettingsStore store{dir.path() / "settings.json"};
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    JoyControll* joy = nullptr;
    qm::GameObject* chinese = nullptr;
    qm::GameObject* english = nullptr;
    qm::UiText* label = nullptr;

    JoyControllTest() {
        world->setSettings(&store);
        // The batch stays open until the constructor returns, by which time the references given
        // to joy are all set.
        qm::World::CreationBatch batch(*world);
        qm::GameObject& panel = world->createObject("Controls Panel");
        chinese = &world->createObject("conC", &panel.transform());
        english = &world->createObject("conE", &panel.transform());
        chinese->setActive(false);
        english->setActive(false);
        label = &world->createObject("Label", &panel.transform()).addComponent<qm::UiText>();
        joy = &panel.addComponent<JoyControll>();
        joy->conC = chinese;
        joy->conE = english;
        joy->text = label;
    }
    // Clears the store first, so that nullopt leaves a key absent instead of keeping the value of
    // an earlier case.
    void set(std::optional<int> language, std::optional<int> vibration) {
        store.deleteAll();
        if (language) store.setInt("language", *language);
        if (vibration) store.setInt("zhengdong", *vibration);
    }
};

TEST_F(JoyControllTest, TogglingVibrationStoresTheNewStateAndLabelsItInThePlayersLanguage) {
    struct Case {
        std::optional<int> language;
        std::optional<int> before;
        int stored;
        const char* label;
    };
    // An absent or 0 state becomes 1, and 1 becomes 0. The label names the new state, so 0 before
    // gives OFF. Language 2 is labelled in English, like 0.
    const Case cases[] = {
        {0, std::nullopt, 1, "Vibration:OFF"},  // fresh install, English
        {std::nullopt, std::nullopt, 1, "震动:关"},  // the label takes an absent language as Chinese
        {1, 1, 0, "震动:开"},
        {2, 1, 0, "Vibration:ON"},
        {0, 0, 1, "Vibration:OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        set(c.language, c.before);
        joy->zhendong();
        EXPECT_EQ(store.getInt("zhengdong", -1), c.stored);
        EXPECT_EQ(label->text, c.label);
    }
}

TEST_F(JoyControllTest, ShowTuPicksThePictureAndWritesTheVibrationLabel) {
    struct Case {
        std::optional<int> language;
        std::optional<int> vibration;
        bool chineseShown;
        const char* label;
    };
    // Nothing is toggled here: the label describes the stored value. Absent or 0 reads as on, and
    // 5 reads as off just like 1.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, "震动:开"},  // picture: absent is English; label: Chinese
        {1, 1, true, "震动:关"},
        {0, 1, false, "Vibration:OFF"},
        {0, 0, false, "Vibration:ON"},
        {1, 5, true, "震动:关"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        set(c.language, c.vibration);
        joy->showTu();
        EXPECT_EQ(chinese->activeSelf(), c.chineseShown);
        EXPECT_EQ(english->activeSelf(), !c.chineseShown);
        EXPECT_EQ(label->text, c.label);
        joy->setEnabled(false);  // hides both
        EXPECT_FALSE(chinese->activeSelf() || english->activeSelf());
        // The rows share one component, so it is enabled again for the next.
        joy->setEnabled(true);
    }
}

}  // namespace
