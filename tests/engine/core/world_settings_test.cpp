/*
 * Checks that a setting changed by a component during a frame is on disk once that frame ends.
 * Saver writes in its second frame, so the file must be missing after the first and present after
 * the second.
 */
#include <gtest/gtest.h>

#include "engine/settings/settings_store.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace qm {
namespace {

class Saver : public Component {
    QM_COMPONENT(Saver)
public:
    void update() override {
        if (time().frameCount() == 2) world().settings()->setInt("nowlevel", 7);
    }
};

TEST(WorldSettingsTest, ChangesReachTheDiskAtTheEndOfTheFrameTheyHappenIn) {
    test::TempDir dir;
    SettingsStore store(dir.path() / "settings.json");
    store.load();
    WorldOptions options;
    options.settings = &store;
    auto world = test::makeWorld(std::move(options));
    world->createObject("S").addComponent<Saver>();
    world->runFrame(0.02);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "settings.json"));
    world->runFrame(0.02);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "settings.json"));
    // A second store reads the file, so the value can't come from the first store's memory.
    SettingsStore reread(dir.path() / "settings.json");
    reread.load();
    EXPECT_EQ(reread.getInt("nowlevel", -1), 7);
    EXPECT_FALSE(store.dirty());
}

}  // namespace
}  // namespace qm
