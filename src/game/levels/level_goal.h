#pragma once

#include <string>

class InSceneLevelSwitcher;

// What a replay of level N must reach to show the level can be finished: the next level's
// respawn point (the switcher's current level turns to N + 1), or the ending (the ending
// trigger has started the closing flight). "auto" is the next level while the switcher
// lists one after N, else the ending; a new game (N = -1) plays to the ending.
struct LevelGoal {
    enum class Kind { Auto, NextLevel, Ending };

    Kind kind = Kind::Auto;
    int level = 0;  // the level played (0-based; -1 a new game)

    // "level", "ending" or "auto"; false with `error` for anything else.
    static bool parse(const std::string& name, int level, LevelGoal& out, std::string& error);
    // The kind "auto" stands for with this switcher (none: the next level).
    Kind settled(const InSceneLevelSwitcher* switcher) const;
    bool reached(const InSceneLevelSwitcher& switcher) const;
    std::string describe(const InSceneLevelSwitcher* switcher) const;
};
