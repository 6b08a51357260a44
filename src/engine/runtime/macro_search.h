#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qm {

class BranchPool;

// One input change of a macro-action: an axis value or a button press or release, at a
// frame counted from the macro's start.
struct MacroEvent {
    std::int64_t frame = 0;
    std::string axis;    // set for an axis value
    std::string button;  // set for a button
    float value = 0.0f;  // the axis value
    bool down = false;   // the button's state
};

// A short piece of play the search tries as one move: "run right for 24 frames", "jump
// right holding 8 frames". It sets every axis and button it uses at its start and lets go
// of its buttons before its end, so what follows it depends only on where it leaves the
// world, not on the moves before.
// With `maxFrames` above `frames` it goes on after `frames`, input held as it stands, until
// the pool's settle rule holds (a jump until it lands), at most `maxFrames` in all. Its
// events all come before `frames`.
struct Macro {
    std::string name;
    std::int64_t frames = 0;
    std::int64_t maxFrames = 0;
    std::vector<MacroEvent> events;
};

// A macro as it was played: its length, when it ended on the settle rule.
struct PlayedMacro {
    const Macro* macro = nullptr;
    std::int64_t frames = 0;
};

// What a search asks of the game: its moves, and what a trace line at a move's end says.
class SearchRules {
public:
    virtual ~SearchRules() = default;
    virtual const std::vector<Macro>& macros() const = 0;
    // The character died (the branch is dropped).
    virtual bool failed(const nlohmann::json& line) const = 0;
    virtual bool reached(const nlohmann::json& line) const = 0;
    // Equal for states the search counts as one (a place, a speed, a move, a time).
    virtual std::string stateKey(const nlohmann::json& line) const = 0;
    // How far from the goal, in seconds of play (lower is closer).
    virtual double distance(const nlohmann::json& line) const = 0;
    // A few words for the progress line ("x 41.2 y 3.0").
    virtual std::string describe(const nlohmann::json& line) const = 0;
};

struct SearchLimits {
    double seconds = 300.0;              // wall-clock time
    std::size_t maxStates = 200000;      // distinct states kept (bounds the memory)
    int maxKept = 64;                    // end states kept to branch from
    std::int64_t maxFrames = 60 * 180;   // the longest play considered
    double timeWeight = 0.3;             // seconds played count this much against the distance
    double frameSeconds = 1.0 / 60.0;    // the runs' frame delta
    std::int64_t startFrame = 0;         // frames the pool ran before its start (no input)
    double progressSeconds = 1.0;        // how often a progress line is printed
};

struct SearchStats {
    std::size_t expanded = 0;    // states whose moves were all tried
    std::size_t branches = 0;    // moves played
    std::size_t states = 0;      // distinct states seen
    std::size_t deaths = 0;
    std::size_t lost = 0;        // branches that failed to report
    std::int64_t framesPlayed = 0;
    double seconds = 0.0;
};

struct SearchResult {
    bool found = false;
    std::string reason;               // why not, when not found
    std::vector<std::string> moves;   // the macro names, in order
    std::int64_t frames = 0;          // the script's length
    std::string script;               // {"events": [...]}, one event a line
    SearchStats stats;
};

// Best-first search over macro-actions: the state closest to the goal (its distance plus
// the played time, weighted) is expanded with every macro; a branch that dies is dropped,
// one whose state key was seen before is pruned. Ends at the goal or at a limit. `progress`
// gets a line every `progressSeconds`.
SearchResult searchMacros(BranchPool& pool, const SearchRules& rules, const SearchLimits& limits,
                          const std::function<void(const std::string&)>& progress);

// The script of `macros` played one after the other from no input, starting at frame
// `offset`, without events that change nothing, and everything let go at the end; `frames`
// gets the length played (without the offset).
std::string joinMacros(const std::vector<PlayedMacro>& macros, std::int64_t& frames, std::int64_t offset = 0);
// One macro as a script with every one of its events, to play from wherever a run stands.
std::string macroScript(const Macro& macro);

}  // namespace qm
