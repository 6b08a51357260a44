/*
 * Tests the pictures drawn for level cards. read() turns a scene file into a list of levels with
 * their boxes, bounds and start point, paint() draws one of them on a PixelCanvas, and install()
 * registers numbered sprites for a scene. Two tests write small scenes into a temporary folder
 * before reading them through a world on that folder; the last uses the real game scene.
 */
#include "game/ui/level_card_art.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/world.h"
#include "engine/render/procedural/pixel_canvas.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/runtime/headless_runner.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace {

// Two levels: the first a floor with a red block on it, the second only a high ledge.
const char* kTwoLevels = R"({"objects": [
  {"name": "Switcher", "components": [{"type": "InSceneLevelSwitcher",
     "m_Levels": [{"ref": "One", "component": "InSceneLevel"}, {"ref": "Two", "component": "InSceneLevel"}]}]},
  {"name": "One", "position": [100, 0], "components": [{"type": "InSceneLevel", "m_StartPoint": {"ref": "One/Start"}}],
   "children": [
     {"name": "Start", "position": [2, 1]},
     {"name": "Floor", "position": [30, -0.5], "scale": [60, 1, 1],
      "components": [{"type": "BoxCollider"}, {"type": "BoxVisual", "color": [0, 0, 1, 1]}]},
     {"name": "Block", "position": [45, 2], "scale": [4, 4, 1],
      "components": [{"type": "BoxCollider"}, {"type": "BoxVisual", "color": [1, 0, 0, 1]}]}]},
  {"name": "Two", "position": [200, 0], "components": [{"type": "InSceneLevel"}],
   "children": [
     {"name": "Ledge", "position": [10, 8], "scale": [20, 1, 1],
      "components": [{"type": "BoxCollider"}, {"type": "BoxVisual", "color": [0, 1, 0, 1]}]}]}
]})";

// The scene paths given to read() are relative to this content folder. The registry is passed by
// pointer and must outlive the world.
std::unique_ptr<qm::World> worldOn(const std::filesystem::path& content) {
    qm::WorldOptions o;
    o.registry = &qm::test::gameHooks().registry;
    o.contentDir = content;
    return std::make_unique<qm::World>(std::move(o));
}

std::set<std::uint32_t> colours(const qm::PixelCanvas& c) {
    std::set<std::uint32_t> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const qm::Color p = c.pixel(x, y);
            // Packs a pixel as 0xRRGGBB and leaves alpha out: pure blue (0, 0, 1) becomes
            // 0x0000ff. The conversion cuts off fractions, so only a full 1.0 gives 0xff.
            out.insert(static_cast<std::uint32_t>(p.r * 255) << 16 | static_cast<std::uint32_t>(p.g * 255) << 8 |
                       static_cast<std::uint32_t>(p.b * 255));
        }
    return out;
}

TEST(LevelCardArtTest, ReadsEachLevelOfTheSwitcherInItsOwnFrameAndPaintsItsBoxes) {
    qm::test::TempDir dir;
    dir.write("scenes/two.json", kTwoLevels);
    auto world = worldOn(dir.path());
    const auto levels = LevelCardArt::read(*world, "scenes/two.json");
    ASSERT_EQ(levels.size(), 2u);
    ASSERT_EQ(levels[0].boxes.size(), 2u);
    // In the level's own frame: the floor spans x 0..60 whatever the level's offset.
    EXPECT_NEAR(levels[0].boxes[0].center.x, 30.0f, 1e-4f);
    // The level stands at x 100 and the floor at 30 within it, which is 130 in the scene. With the
    // level's offset taken off, the centre is 30 again, and half of the width of 60 on either side
    // gives 0 and 60.
    EXPECT_NEAR(levels[0].lo.x, 0.0f, 0.25f);
    EXPECT_NEAR(levels[0].hi.x, 60.0f, 0.25f);
    EXPECT_NEAR(levels[0].start.x, 2.0f, 1e-4f);

    qm::PixelCanvas one(LevelCardArt::kWidth, LevelCardArt::kHeight), two(LevelCardArt::kWidth, LevelCardArt::kHeight);
    LevelCardArt::paint(levels[0], 0, one);
    LevelCardArt::paint(levels[1], 1, two);
    const auto a = colours(one), b = colours(two);
    // These lookups need at least one pixel of each box to keep its exact colour; blended or
    // shaded pixels elsewhere do no harm.
    EXPECT_TRUE(a.count(0x0000ff) && a.count(0xff0000)) << "the floor and the block are on the first card";
    EXPECT_TRUE(b.count(0x00ff00) && !b.count(0x0000ff)) << "the second card shows its own ledge only";
}

TEST(LevelCardArtTest, AnUnreadableSceneOrOneWithoutLevelsGivesNoPicturesAndNoFault) {
    qm::test::TempDir dir;
    // Three different failures: this text breaks off in the middle of an object, the next is valid
    // but has no switcher, and the last has a switcher that refers to an object the scene lacks.
    // The path scenes/missing.json is never written at all.
    dir.write("scenes/garbage.json", "{\"objects\": [{\"name\": ");
    dir.write("scenes/none.json", R"({"objects": [{"name": "Lonely"}]})");
    dir.write("scenes/empty.json", R"({"objects": [{"name": "S", "components": [{"type": "InSceneLevelSwitcher",
        "m_Levels": [{"ref": "Gone", "component": "InSceneLevel"}]}]}]})");
    auto world = worldOn(dir.path());
    EXPECT_TRUE(LevelCardArt::read(*world, "scenes/garbage.json").empty());
    EXPECT_TRUE(LevelCardArt::read(*world, "scenes/none.json").empty());
    EXPECT_TRUE(LevelCardArt::read(*world, "scenes/missing.json").empty());
    // A level the switcher cannot find paints as a blank card.
    const auto levels = LevelCardArt::read(*world, "scenes/empty.json");
    // An empty list and a single empty level both pass; in the second case paint() has to cope
    // with a level that has nothing to draw.
    ASSERT_LE(levels.size(), 1u);
    qm::PixelCanvas c(LevelCardArt::kWidth, LevelCardArt::kHeight);
    for (const auto& level : levels) LevelCardArt::paint(level, 0, c);
}

TEST(LevelCardArtTest, EveryLevelOfTheGameSceneHasACardOfItsOwn) {
    auto world = worldOn(qm::defaultContentDir());
    const auto levels = LevelCardArt::read(*world, "scenes/game.json");
    ASSERT_FALSE(levels.empty());
    std::set<std::vector<float>> shapes;
    for (const auto& level : levels) {
        EXPECT_FALSE(level.boxes.empty());
        std::vector<float> shape;
        // Each box adds four numbers, so a level of three boxes becomes a list of twelve. Two
        // levels with equal boxes in the same order would fall together in the set and make it
        // smaller than the list of levels.
        for (const auto& b : level.boxes) shape.insert(shape.end(), {b.center.x, b.center.y, b.half.x, b.half.y});
        shapes.insert(shape);
    }
    EXPECT_EQ(shapes.size(), levels.size()) << "two levels would look the same";

    // Registered lazily: the sprites exist at once, the scene is read when one is painted.
    LevelCardArt::install(*world, "scenes/game.json", 31);
    qm::SpriteLibrary& library = qm::SpriteLibrary::of(*world);
    ASSERT_TRUE(library.find(LevelCardArt::spriteName(0)));
    ASSERT_TRUE(library.find(LevelCardArt::spriteName(30)));
    // Sprites are numbered from 0, so a count of 31 ends at 30 and number 31 must not exist.
    EXPECT_FALSE(library.find(LevelCardArt::spriteName(31)));
}

}  // namespace
