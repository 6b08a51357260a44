/*
 * Searches best-first for a sequence of macros that reaches the goal, playing candidate moves as
 * branches on a BranchPool. run() pops the lowest-scored node from the frontier, expand() submits
 * one branch per macro and gathers the results, and take() turns a result into a new node or drops
 * it. Nodes refer to their parents by index, so a play is rebuilt by walking back to node 0. Kept
 * states act as a cache over this tree: one may be given up and rebuilt later by replaying its
 * moves.
 */
#include "engine/runtime/macro_search.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/runtime/branch_pool.h"

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

std::string eventText(std::int64_t frame, const MacroEvent& e);

// One state in the search tree, reached by playing `macro` from the end of `parent`. Node 0 is the
// start and has neither. `kept` is -1 while the pool holds no state for the node.
struct SearchNode {
    int parent = -1;
    int macro = -1;
    std::int64_t frames = 0;  // from the start
    std::int64_t length = 0;  // of its macro
    double score = 0.0;
    int kept = -1;
    bool expanded = false;
};

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Holds one search from start to end; what its references point to must outlive it. nodes_ grows
// while the search runs, so a SearchNode reference is good only until the next push_back.
class MacroSearch {
public:
    MacroSearch(BranchPool& pool, const SearchRules& rules, const SearchLimits& limits,
                const std::function<void(const std::string&)>& progress)
        : pool_(pool), rules_(rules), limits_(limits), progress_(progress), macros_(rules.macros()) {}

    SearchResult run();

private:
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }
    std::vector<PlayedMacro> path(int node) const;
    bool outOfTime() const { return elapsed() > limits_.seconds; }
    // Waits for `count` results, printing progress; false when time ran out first.
    bool gather(std::size_t count, std::vector<BranchResult>& out);
    // Gives `node` a kept state by playing its moves from the start; false when it cannot.
    bool restore(int node);
    void expand(int node);
    void take(int parent, const BranchResult& result);
    void keepWithinLimit();
    void report();
    std::string stop(const std::string& why);

    BranchPool& pool_;
    const SearchRules& rules_;
    const SearchLimits& limits_;
    const std::function<void(const std::string&)>& progress_;
    const std::vector<Macro>& macros_;
    Clock::time_point started_ = Clock::now();
    double lastReport_ = 0.0;
    std::vector<SearchNode> nodes_;
    // std::greater puts the lowest score on top; of equal scores the older node, with the smaller
    // index, comes first.
    std::priority_queue<std::pair<double, int>, std::vector<std::pair<double, int>>, std::greater<>> frontier_;
    std::set<std::pair<double, int>> keptNodes_;  // frontier nodes with a kept state, by score
    std::unordered_set<std::string> seen_;
    SearchStats stats_;
    int goal_ = -1;
    double closest_ = 1e30;
    std::string closestText_;
    std::int64_t longest_ = 0;
};

std::vector<PlayedMacro> MacroSearch::path(int node) const {
    std::vector<PlayedMacro> out;
    for (int n = node; n > 0; n = nodes_[static_cast<std::size_t>(n)].parent) {
        const SearchNode& s = nodes_[static_cast<std::size_t>(n)];
        out.push_back({&macros_[static_cast<std::size_t>(s.macro)], s.length});
    }
    return {out.rbegin(), out.rend()};
}

void MacroSearch::report() {
    const double now = elapsed();
    if (now - lastReport_ < limits_.progressSeconds) return;
    lastReport_ = now;
    if (!progress_) return;
    progress_(number(now) + " s: " + std::to_string(stats_.expanded) + " expanded, " + std::to_string(seen_.size()) +
              " states, " + std::to_string(stats_.deaths) + " deaths, " + std::to_string(pool_.keptCount()) +
              " kept; closest " + closestText_ + " (" + number(closest_) + " s away); longest play " +
              number(static_cast<double>(longest_) * limits_.frameSeconds) + " s");
}

bool MacroSearch::gather(std::size_t count, std::vector<BranchResult>& out) {
    while (out.size() < count) {
        // Time is checked between calls to collect(), so a call that takes long delays the stop.
        // On false, `out` holds the results that came in so far.
        if (outOfTime()) return false;
        for (BranchResult& r : pool_.collect(100)) out.push_back(std::move(r));
        report();
    }
    return true;
}

bool MacroSearch::restore(int node) {
    SearchNode& n = nodes_[static_cast<std::size_t>(node)];
    BranchRequest request;
    request.ticket = -1;
    request.from = BranchPool::kFromStart;
    request.script = joinMacros(path(node), request.frames);
    // No room beyond the recorded length: path() already gives the lengths as played, so the
    // settle rule must not stretch the replay.
    request.maxFrames = request.frames;
    request.keep = true;
    pool_.submit(std::move(request));
    std::vector<BranchResult> got;
    if (!gather(1, got)) return false;
    stats_.framesPlayed += n.frames;
    if (!got.front().ok || got.front().kept < 0) {
        ++stats_.lost;
        return false;
    }
    n.kept = got.front().kept;
    return true;
}

void MacroSearch::take(int parent, const BranchResult& result) {
    ++stats_.branches;
    stats_.framesPlayed += result.frames;
    // A result's kept state is the search's to release, so each way out of take() that adds no
    // frontier node hands it back to the pool.
    auto drop = [&] {
        if (result.kept >= 0) pool_.release(result.kept);
    };
    const nlohmann::json line = nlohmann::json::parse(result.line, nullptr, false);
    if (!result.ok || !line.is_object()) {
        ++stats_.lost;
        drop();
        return;
    }
    if (rules_.failed(line)) {
        ++stats_.deaths;
        drop();
        return;
    }
    SearchNode child;
    child.parent = parent;
    child.macro = result.ticket;
    // A pool without kept states counts from the start, so the parent's frames are taken off: with
    // a parent at 48 and a result of 80, the macro lasted 32 frames.
    const std::int64_t before = pool_.keepsBranches() ? 0 : nodes_[static_cast<std::size_t>(parent)].frames;
    child.length = result.frames - before;
    child.frames = nodes_[static_cast<std::size_t>(parent)].frames + child.length;
    longest_ = std::max(longest_, child.frames);
    // Tested before the duplicate check, so a goal counts even if its key was seen. Its node needs
    // no score or kept state, as it is not expanded.
    if (rules_.reached(line)) {
        drop();
        nodes_.push_back(child);
        goal_ = static_cast<int>(nodes_.size()) - 1;
        return;
    }
    if (!seen_.insert(rules_.stateKey(line)).second) {
        drop();
        return;
    }
    const double distance = rules_.distance(line);
    // A distance of 4 s after 120 frames at 1/60 s, with weight 0.3, scores 4 + 0.3 * 2 = 4.6.
    child.score = distance + limits_.timeWeight * static_cast<double>(child.frames) * limits_.frameSeconds;
    child.kept = result.kept;
    nodes_.push_back(child);
    const int index = static_cast<int>(nodes_.size()) - 1;
    frontier_.push({child.score, index});
    if (child.kept >= 0) keptNodes_.insert({child.score, index});
    if (distance < closest_) {
        closest_ = distance;
        closestText_ = rules_.describe(line);
    }
}

void MacroSearch::expand(int node) {
    ++stats_.expanded;
    const bool keeps = pool_.keepsBranches();
    // keepWithinLimit() may have given up this node's state, so it is rebuilt first; the start
    // needs none. After a failed rebuild the node is not tried again, because run() has already
    // marked it expanded.
    if (node > 0 && keeps && nodes_[static_cast<std::size_t>(node)].kept < 0 && !restore(node)) return;
    const SearchNode& n = nodes_[static_cast<std::size_t>(node)];
    // The state is released further down; an entry left here would let keepWithinLimit() pick a
    // node that has none.
    keptNodes_.erase({n.score, node});
    const std::vector<PlayedMacro> before = keeps ? std::vector<PlayedMacro>{} : path(node);
    for (std::size_t i = 0; i < macros_.size(); ++i) {
        const Macro& m = macros_[i];
        BranchRequest request;
        request.ticket = static_cast<int>(i);
        request.from = node > 0 && keeps ? n.kept : BranchPool::kFromStart;
        // From the start, the moves so far come first: the macro's own part follows them.
        std::vector<PlayedMacro> moves = before;
        moves.push_back({&m, m.frames});
        // joinMacros() leaves out events that change nothing from no input, which suits a play
        // from the start. From a kept state macroScript() sends them all, since an axis may still
        // stand where the last macro left it.
        request.script = request.from == BranchPool::kFromStart ? joinMacros(moves, request.frames) : macroScript(m);
        const std::int64_t prefix = keeps ? 0 : n.frames;
        request.frames = prefix + m.frames;
        // With 48 frames before it, a macro of 24 frames and maxFrames 0 ends at 72; with
        // maxFrames 90 it may go on to 138.
        request.maxFrames = prefix + std::max(m.frames, m.maxFrames);
        request.keep = keeps;
        pool_.submit(std::move(request));
    }
    std::vector<BranchResult> results;
    const bool complete = gather(macros_.size(), results);
    if (nodes_[static_cast<std::size_t>(node)].kept >= 0) {
        pool_.release(nodes_[static_cast<std::size_t>(node)].kept);
        nodes_[static_cast<std::size_t>(node)].kept = -1;
    }
    for (const BranchResult& r : results) {
        // After a goal or a time-out the remaining results are not looked at, but their states
        // must still go back to the pool.
        if (goal_ >= 0 || !complete) {
            if (r.kept >= 0) pool_.release(r.kept);
            continue;
        }
        take(node, r);
    }
    keepWithinLimit();
}

void MacroSearch::keepWithinLimit() {
    while (pool_.keptCount() > limits_.maxKept && !keptNodes_.empty()) {
        // The set is sorted by score, so its last entry is the least promising. The node stays on
        // the frontier, and restore() rebuilds its state if its turn comes.
        auto worst = std::prev(keptNodes_.end());
        SearchNode& n = nodes_[static_cast<std::size_t>(worst->second)];
        pool_.release(n.kept);
        n.kept = -1;
        keptNodes_.erase(worst);
    }
}

std::string MacroSearch::stop(const std::string& why) {
    report();
    return why;
}

SearchResult MacroSearch::run() {
    SearchResult result;
    nodes_.push_back(SearchNode{});
    frontier_.push({0.0, 0});
    while (goal_ < 0) {
        if (outOfTime()) {
            result.reason = stop("no way found within the time limit (" + number(limits_.seconds) + " s)");
            break;
        }
        if (seen_.size() >= limits_.maxStates) {
            result.reason = stop("no way found within the state limit (" + std::to_string(limits_.maxStates) + ")");
            break;
        }
        if (frontier_.empty()) {
            result.reason = stop("no way found: every state reachable within the limits was tried");
            break;
        }
        const int node = frontier_.top().second;
        frontier_.pop();
        SearchNode& n = nodes_[static_cast<std::size_t>(node)];
        if (n.expanded || n.frames >= limits_.maxFrames) continue;
        // Set before expand(), whose take() calls grow nodes_ and may leave `n` dangling.
        n.expanded = true;
        expand(node);
    }
    stats_.states = seen_.size();
    stats_.seconds = elapsed();
    result.stats = stats_;
    if (goal_ < 0) return result;
    result.found = true;
    const std::vector<PlayedMacro> moves = path(goal_);
    for (const PlayedMacro& m : moves) result.moves.push_back(m.macro->name);
    result.script = joinMacros(moves, result.frames, limits_.startFrame);
    return result;
}

std::string eventText(std::int64_t frame, const MacroEvent& e) {
    if (!e.axis.empty())
        return "{\"frame\": " + std::to_string(frame) + ", \"axis\": " + nlohmann::json(e.axis).dump() +
               ", \"value\": " + nlohmann::json(static_cast<double>(e.value)).dump() + "}";
    return "{\"frame\": " + std::to_string(frame) + ", \"button\": " + nlohmann::json(e.button).dump() +
           ", \"down\": " + (e.down ? "true" : "false") + "}";
}

}  // namespace

// The maps hold the input as it stands, with 0 or up for a name not met yet. With offset 10, a
// 24-frame macro setting MoveRL to 1 and a 32-frame one setting it to 1 again give one event at
// frame 10, none at 34 and a return to 0 at 66; `frames` is 56.
std::string joinMacros(const std::vector<PlayedMacro>& macros, std::int64_t& frames, std::int64_t offset) {
    std::map<std::string, float> axes;
    std::map<std::string, bool> buttons;
    std::vector<std::string> lines;
    frames = 0;
    auto apply = [&](std::int64_t frame, const MacroEvent& e) {
        if (!e.axis.empty()) {
            float& v = axes[e.axis];
            if (v == e.value) return;
            v = e.value;
        } else {
            bool& held = buttons[e.button];
            if (held == e.down) return;
            held = e.down;
        }
        lines.push_back(eventText(frame, e));
    };
    for (const PlayedMacro& m : macros) {
        // Events past the played length are left out, as they would land in the next macro's
        // frames.
        for (const MacroEvent& e : m.macro->events)
            if (e.frame < m.frames) apply(offset + frames + e.frame, e);
        frames += m.frames;
    }
    // Lets go of what is still set, on the frame after the last one played. The loops walk copies
    // because apply() writes to the maps.
    for (const auto& [name, value] : std::map<std::string, float>(axes))
        if (value != 0.0f) apply(offset + frames, MacroEvent{0, name, "", 0.0f, false});
    for (const auto& [name, held] : std::map<std::string, bool>(buttons))
        if (held) apply(offset + frames, MacroEvent{0, "", name, 0.0f, false});
    std::string text = "{\"events\": [";
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? ",\n  " : "\n  ") + lines[i];
    return text + (lines.empty() ? "]}\n" : "\n]}\n");
}

// Frames stay relative to the macro's own start, and nothing is let go at the end.
std::string macroScript(const Macro& macro) {
    std::string text = "{\"events\": [";
    for (std::size_t i = 0; i < macro.events.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + eventText(macro.events[i].frame, macro.events[i]);
    return text + (macro.events.empty() ? "]}\n" : "\n]}\n");
}

SearchResult searchMacros(BranchPool& pool, const SearchRules& rules, const SearchLimits& limits,
                          const std::function<void(const std::string&)>& progress) {
    return MacroSearch(pool, rules, limits, progress).run();
}

}  // namespace qm
