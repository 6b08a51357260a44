#pragma once

#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/runtime/macro_search.h"
#include "game/levels/level_goal.h"

namespace qm {
class World;
}

// The search's view of a level: the moves a player makes (runs, waits, jumps of several
// holds, dashes, climbs, crouches and slides, drops, sprints, entering gates, letting go
// of climbs), what a trace line says about dying and the goal, and which states count as
// one: the same level, place (half-unit cells), speed (cells of 3), ground contact, running
// module and second of play. Jumps, dashes and drops, and runs that end in the air, last
// until they settle. Moves that
// use an axis the project does not have are left out.
class LevelSearchRules final : public qm::SearchRules {
public:
    // `goal` settled (not "auto"); `goalPlace`: where it lies (goalPlace); `axes`: the
    // project's axis names.
    LevelSearchRules(LevelGoal goal, qm::Vec2 goalPlace, const std::vector<std::string>& axes);
    // Where the goal lies, for the search's sense of distance: the next level's respawn
    // point, else the far (east) end of the level played. False when the scene has neither.
    static bool goalPlace(qm::World& world, const LevelGoal& goal, qm::Vec2& out);

    const std::vector<qm::Macro>& macros() const override { return macros_; }
    bool failed(const nlohmann::json& line) const override;
    bool reached(const nlohmann::json& line) const override;
    std::string stateKey(const nlohmann::json& line) const override;
    double distance(const nlohmann::json& line) const override;
    std::string describe(const nlohmann::json& line) const override;

    // Every move the rules know, before the project's axes are checked.
    static std::vector<qm::Macro> allMoves();
    // Where a jump, dash or drop ends early: on the ground, in a module's move (a wall, a
    // ladder, a ledge, water), or dead.
    static bool settled(const nlohmann::json& line);

private:
    LevelGoal goal_;
    qm::Vec2 goalPlace_;
    std::vector<qm::Macro> macros_;
};
