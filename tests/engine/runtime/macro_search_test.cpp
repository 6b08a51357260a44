/*
 * Runs the macro search on a toy world where the character is just a number on a line. LinePool
 * plays a requested move and answers with a JSON line holding the new position and whether it is a
 * pit; LineRules reads that line to tell the search about deaths, the goal, equal states and the
 * distance left. Both refer to the same LineWorld, and a request's ticket must be the index of the
 * macro in its shifts. The last test leaves the search out and checks how macros are joined into
 * one script.
 */
#include "engine/runtime/macro_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/branch_pool.h"

namespace qm {
namespace {

// A line world for the search: each move shifts the character by a fixed amount; some
// places are pits (a death), one is the goal.
struct LineWorld {
    std::vector<int> shifts;  // by macro
    std::set<int> pits;
    int goal = 0;
};

class LinePool final : public BranchPool {
public:
    explicit LinePool(const LineWorld& world) : world_(world) {}
    bool keepsBranches() const override { return true; }
    // Plays the branch at once and queues the result for collect, so no threads or timing are
    // involved.
    void submit(BranchRequest request) override {
        BranchResult r;
        r.ticket = request.ticket;
        const auto from = kept_.find(request.from);
        // A branch may start only from the beginning or from a position still kept; one already
        // released gives an error result rather than a position. This check also keeps
        // from->second below from reading past the map's end.
        if (request.from != kFromStart && from == kept_.end()) {
            r.error = "gone";
        } else {
            const int x = (request.from == kFromStart ? 0 : from->second) + world_.shifts[std::size_t(request.ticket)];
            r.ok = true;
            r.frames = request.frames;
            r.line = nlohmann::json{{"x", x}, {"dead", world_.pits.count(x) > 0}}.dump();
            if (request.keep) {
                // Ids count up and are not reused, so a released id cannot come to mean another
                // position.
                r.kept = next_++;
                kept_[r.kept] = x;
                peakKept_ = std::max(peakKept_, static_cast<int>(kept_.size()));
            }
        }
        done_.push_back(r);
    }
    // Hands over the finished results and leaves the queue empty, so pending drops to 0. The
    // argument is ignored, as there is nothing to wait for.
    std::vector<BranchResult> collect(int) override { return std::exchange(done_, {}); }
    void release(int kept) override { kept_.erase(kept); }
    int pending() const override { return static_cast<int>(done_.size()); }
    int keptCount() const override { return static_cast<int>(kept_.size()); }
    int peakKept() const { return peakKept_; }

private:
    // Held by reference: the world must outlive the pool.
    const LineWorld& world_;
    std::map<int, int> kept_;
    std::vector<BranchResult> done_;
    int next_ = 0;
    int peakKept_ = 0;
};

class LineRules final : public SearchRules {
public:
    explicit LineRules(const LineWorld& world) : world_(world) {
        // Built in the order of shifts, so that macro i moves by shifts[i] when the pool looks it
        // up by ticket.
        for (std::size_t i = 0; i < world.shifts.size(); ++i) {
            Macro m;
            m.name = "shift " + std::to_string(world.shifts[i]);
            m.frames = 10;
            m.events.push_back({0, "MoveRL", "", world.shifts[i] > 0 ? 1.0f : -1.0f, false});
            macros_.push_back(m);
        }
    }
    const std::vector<Macro>& macros() const override { return macros_; }
    bool failed(const nlohmann::json& line) const override { return line.at("dead").get<bool>(); }
    bool reached(const nlohmann::json& line) const override { return line.at("x") == world_.goal; }
    // The position is the whole state: two ways that end at the same x count as one.
    std::string stateKey(const nlohmann::json& line) const override { return line.at("x").dump(); }
    double distance(const nlohmann::json& line) const override { return std::abs(world_.goal - line.at("x").get<int>()); }
    std::string describe(const nlohmann::json& line) const override { return "x " + line.at("x").dump(); }

private:
    const LineWorld& world_;
    std::vector<Macro> macros_;
};

SearchResult search(const LineWorld& world, SearchLimits limits) {
    LinePool pool(world);
    LineRules rules(world);
    return searchMacros(pool, rules, limits, {});
}

TEST(MacroSearchTest, FindsAWayAroundPitsAndCountsTheDeaths) {
    // Steps of 1 and leaps of 3 forward, steps back; pits at 2 and 4: 0 -> 3 -> 6 -> 7 (or so).
    const LineWorld world{{1, 3, -1}, {2, 4}, 7};
    const SearchResult r = search(world, {});
    ASSERT_TRUE(r.found) << r.reason;
    int x = 0;
    for (const std::string& move : r.moves) {
        // Skips the six characters of \"shift \", so \"shift -1\" gives -1. Adding the moves up
        // replays the way independently of the search.
        x += std::stoi(move.substr(6));
        EXPECT_EQ(world.pits.count(x), 0u) << "the way found walks into a pit at " << x;
    }
    EXPECT_EQ(x, world.goal);
    // The pool reports the requested frames unchanged, and each macro asks for 10.
    EXPECT_EQ(r.frames, 10 * static_cast<std::int64_t>(r.moves.size()));
    EXPECT_GT(r.stats.deaths, 0u);
}

TEST(MacroSearchTest, StopsWithAReasonWhenNoWayExistsOrALimitIsReached) {
    struct Case {
        LineWorld world;
        std::size_t maxStates;
        std::int64_t maxFrames;
        const char* reason;
    };
    // In the first case 200 frames allow 20 moves of 10, so walking back ends too, and a step of 1
    // cannot jump the pit at 3. In the second, the goal is 50 moves away, far beyond 5 states.
    const Case cases[] = {
        // Every way forward ends in a pit; backwards is bounded by the play length.
        {{{1, -1}, {3}, 5}, 1000, 200, "every state reachable within the limits was tried"},
        {{{1, -1}, {}, 50}, 5, 100000, "state limit (5)"},
    };
    for (const Case& c : cases) {
        SearchLimits limits;
        limits.maxStates = c.maxStates;
        limits.maxFrames = c.maxFrames;
        const SearchResult r = search(c.world, limits);
        EXPECT_FALSE(r.found);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_LE(r.stats.states, c.maxStates);
    }
}

TEST(MacroSearchTest, KeepsNoMoreStatesThanItsLimitBetweenExpansions) {
    // With steps of at most 2, the goal at 40 takes 20 moves or more, enough to press against a
    // limit of 3 kept states. The bound checked is 3 + 4 shifts = 7.
    const LineWorld world{{1, 2, -1, -2}, {}, 40};
    SearchLimits limits;
    limits.maxKept = 3;
    LinePool pool(world);
    LineRules rules(world);
    const SearchResult r = searchMacros(pool, rules, limits, {});
    ASSERT_TRUE(r.found) << r.reason;
    // One expansion's moves may be kept on top of the limit until it is applied.
    EXPECT_LE(pool.peakKept(), limits.maxKept + static_cast<int>(world.shifts.size()));
}

TEST(MacroSearchTest, JoinedMacrosDropRepeatsAndLetGoAtTheEnd) {
    Macro run{"run", 10, 0, {{0, "MoveRL", "", 1.0f, false}}};
    Macro jump{"jump", 8, 40, {{0, "MoveRL", "", 1.0f, false}, {0, "", "Jump", 0.0f, true}, {20, "", "Jump", 0.0f, false}}};
    std::int64_t frames = 0;
    // The jump settled after 12 frames: its release at 20 was never played.
    const std::string script = joinMacros({{&run, 10}, {&jump, 12}}, frames, 1);
    // 10 frames of run and 12 of jump.
    EXPECT_EQ(frames, 22);
    const nlohmann::json events = nlohmann::json::parse(script).at("events");
    // Counting starts at frame 1, so the jump begins at 1 + 10 = 11 and the end falls at 1 + 22 =
    // 23. The jump's own axis event repeats the value 1 and is dropped; its release would fall at
    // 11 + 20 = 31, so the one at 23 comes from the closing let-go.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"frame": 1, "axis": "MoveRL", "value": 1.0},
        {"frame": 11, "button": "Jump", "down": true},
        {"frame": 23, "axis": "MoveRL", "value": 0.0},
        {"frame": 23, "button": "Jump", "down": false}])");
    EXPECT_EQ(events, expected) << script;
}

}  // namespace
}  // namespace qm
