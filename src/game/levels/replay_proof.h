#pragma once

#include <cstdint>
#include <string>

#include "engine/math/vec2.h"
#include "engine/runtime/headless_runner.h"
#include "game/levels/level_goal.h"

namespace qm {
struct RuntimeHooks;
}

// One proof run of a replay: where it ended, what it reached, whether the character died.
struct ReplayRun {
    std::string goal;           // what it had to reach, in words
    std::int64_t frames = 0;    // frames run (the run stops at the goal or a death)
    std::int64_t goalFrame = -1;  // the frame in which the goal was reached, or -1
    double goalTime = 0.0;      // play time then, in seconds
    std::int64_t deathFrame = -1;  // the frame of the first death, or -1
    std::string deathCause;     // its log line ("death: <cause>: <object path>")
    int endLevel = -1;          // the switcher's current level at the end
    qm::Vec2 endPlace;          // the character's place at the end (or the death)
    std::uint64_t hash = 0;     // of every trace line up to the end
    bool passed() const { return goalFrame >= 0 && deathFrame < 0; }
};

// Plays `options` (scene, launch values, input script, frames) exactly as `quillmoth sim`
// does, with fresh stored settings in a scratch folder, until the goal is reached, the
// character dies or the frames run out. False with `error` when the run cannot be made
// (a bad script, a scene that does not load, no scratch folder).
bool runReplay(qm::SimOptions options, const LevelGoal& goal, const qm::RuntimeHooks& hooks, ReplayRun& out,
               std::string& error);

// The frames a proof runs a script for when none are given: its last event's frame and
// 10 s more, for a character still walking to the goal on the input it was left with.
std::int64_t replayFrames(std::int64_t lastEventFrame);
