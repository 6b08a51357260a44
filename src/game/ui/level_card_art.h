#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace qm {
class PixelCanvas;
class World;
}  // namespace qm

// The pictures on the level cards, drawn from the game scene's own levels: every box the
// level shows (walls, floors, platforms, hazards in their colours) and its start, laid out
// as a map in two rows, left to right, so each level is known by its shape. Cards are
// registered as sprites "LevelCard_<n>" and painted when first drawn, so a headless run
// never reads the levels.
class LevelCardArt {
public:
    struct Box {
        qm::Vec2 center;
        qm::Vec2 half;
        float degrees = 0.0f;
        qm::Color color;
    };
    struct Level {
        std::vector<Box> boxes;
        qm::Vec2 lo, hi;  // the extent of the boxes, in the level's own frame
        qm::Vec2 start;   // where the character starts, in the same frame
        std::vector<qm::Vec2> props;  // sprites: checkpoints, switches, mechanisms
    };

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 225;
    static constexpr int kRows = 2;

    // The levels of `scene` (a content path), in the level switcher's order, read with the
    // world's project, registry and content; none when the scene cannot be read or lists
    // no levels. Nothing of the scene runs.
    static std::vector<Level> read(const qm::World& like, const std::string& scene);
    // The card of level `number` (0-based; the card shows number + 1 in its corner).
    static void paint(const Level& level, int number, qm::PixelCanvas& canvas);
    // The card of a level the scene does not have (yet): the night, its number, a frame.
    static void paintBlank(int number, qm::PixelCanvas& canvas);
    // Registers "LevelCard_0" .. "LevelCard_<count - 1>" in the world's sprite library.
    static void install(qm::World& world, const std::string& scene, int count);
    static std::string spriteName(int level);
};
