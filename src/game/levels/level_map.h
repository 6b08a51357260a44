#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/geometry/shape.h"

namespace qm {
class World;
}

// A side view of one level of a loaded world at a small scale, as play begins: its solid
// ground, one-way platforms, water, ladders and nets, mechanisms, hazards and triggers
// filled into a grid of cells, and its start point, checkpoint, own respawn point and the
// next level's (the goal) marked on top. The grid becomes a PNG or a text picture.
class LevelMap {
public:
    // What a cell shows; a later kind is drawn over an earlier one.
    enum class Mark : std::uint8_t {
        Empty,
        Trigger,
        Water,
        Solid,
        OneWay,
        Climbable,
        Mechanism,
        Unlock,
        Hazard,
        Respawn,
        Goal,
        Checkpoint,
        Start,
    };
    static constexpr int kMarks = static_cast<int>(Mark::Start) + 1;

    // The grid spans the level's colliders, its start and the goal with a margin. False
    // with `error` when the world has no level `level` or the level has nothing to draw.
    // `cellsPerUnit` shrinks as needed to keep each side within `maxSide` cells.
    static bool build(qm::World& world, int level, double cellsPerUnit, int maxSide, LevelMap& out,
                      std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    double cellsPerUnit() const { return cellsPerUnit_; }
    // The world area drawn: left, bottom, right, top.
    std::array<double, 4> area() const { return {left_, bottom_, left_ + width_ / cellsPerUnit_, top_}; }
    // Row 0 is the top.
    Mark at(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }
    // Cells of each kind (for a summary).
    std::array<int, kMarks> counts() const;

    // One character per cell, the top row first, each row ending in a newline.
    std::string text() const;
    // RGBA pixels, one per cell, the top row first.
    std::vector<std::uint8_t> rgba() const;
    static char symbol(Mark mark);
    // "solid ground", "hazard", ...: the legend.
    static const char* describe(Mark mark);

private:
    // Marks the cells inside `shape` (only its edge cells with `outline`).
    void paint(const qm::Shape& shape, Mark mark, bool outline);
    // A square of cells around a point, big enough to see at any scale.
    void dot(double x, double y, Mark mark);
    void put(int x, int y, Mark mark);

    int width_ = 0;
    int height_ = 0;
    double cellsPerUnit_ = 1.0;
    double left_ = 0.0;
    double top_ = 0.0;
    double bottom_ = 0.0;
    std::vector<Mark> cells_;

};
