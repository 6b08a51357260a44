/*
 * Supplies a macro search with its moves and with its reading of a level's trace. A move is a
 * timed list of axis and button events, and the constructor keeps those whose inputs the project
 * has. JSON trace lines are then judged for death and goal, reduced to a text key that tells
 * states apart, and given a distance in seconds. These judgements need no world: the goal's place
 * is looked up in one beforehand and passed to the constructor.
 */
#include "game/levels/level_search_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/respawn_point_setter.h"

namespace {

// A walk's top speed: distances become seconds at a run.
constexpr double kSearchRunSpeed = 18.0;
constexpr float kSearchPlaceCell = 0.5f;
constexpr float kSearchSpeedCell = 3.0f;
constexpr double kSearchTimeCell = 1.0;
// A jump, dash or drop that has not landed after this many frames ends there.
constexpr int kSearchLongestJump = 90;

struct MovePress {
    const char* button;
    int down;
    int up;
};

// Both movement axes get a value at frame 0, zero included, so a move states its whole direction
// instead of relying on what the move before it left behind.
qm::Macro searchMove(std::string name, int frames, float across, float upDown, std::vector<MovePress> presses = {}) {
    qm::Macro m;
    m.name = std::move(name);
    m.frames = frames;
    m.events.push_back({0, "MoveRL", "", across, false});
    m.events.push_back({0, "MoveUD", "", upDown, false});
    for (const MovePress& p : presses) {
        m.events.push_back({p.down, "", p.button, 0.0f, true});
        m.events.push_back({p.up, "", p.button, 0.0f, false});
    }
    // Presses are added as down and up pairs, so several of them could be out of frame order. The
    // stable sort keeps the axis events ahead of a button pressed in the same frame, so the
    // direction comes first.
    std::stable_sort(m.events.begin(), m.events.end(),
                     [](const qm::MacroEvent& a, const qm::MacroEvent& b) { return a.frame < b.frame; });
    return m;
}

// Axis and button names are checked against the same list. Since searchMove puts MoveRL and MoveUD
// into every macro, a project without either of them is left with no moves at all.
bool macroUsesOnly(const qm::Macro& m, const std::vector<std::string>& axes) {
    for (const qm::MacroEvent& e : m.events) {
        const std::string& name = e.axis.empty() ? e.button : e.axis;
        if (std::find(axes.begin(), axes.end(), name) == axes.end()) return false;
    }
    return true;
}

// A missing key, a short array or an entry that is not a number reads as 0, so an incomplete trace
// line still gives a usable value.
float lineNumber(const nlohmann::json& line, const char* key, int index) {
    auto it = line.find(key);
    if (it == line.end() || !it->is_array() || it->size() <= static_cast<std::size_t>(index)) return 0.0f;
    const nlohmann::json& v = (*it)[static_cast<std::size_t>(index)];
    return v.is_number() ? v.get<float>() : 0.0f;
}

// Rounds down instead of towards zero, so the cells on both sides of 0 have equal width: with size
// 0.5, 0.2 falls in cell 0 and -0.2 in cell -1. NaN and infinity go to cell 0, because lround has
// no defined result for them.
long searchCell(float v, float size) { return std::isfinite(v) ? std::lround(std::floor(v / size)) : 0; }

}  // namespace

std::vector<qm::Macro> LevelSearchRules::allMoves() {
    std::vector<qm::Macro> out;
    // Moves passed through here may outlast their scripted frames until they settle, up to
    // maxFrames; those pushed straight into out keep their plain length.
    auto settling = [&out](qm::Macro m, int maxFrames) {
        m.maxFrames = maxFrames;
        out.push_back(std::move(m));
    };
    const std::pair<const char*, float> sides[] = {{"right", 1.0f}, {"left", -1.0f}};
    // A run that ends in the air goes on until it lands: a state in mid-fall is seldom one
    // to choose from, and most of them are on their way into a pit.
    for (auto [side, x] : sides) {
        settling(searchMove(std::string("run ") + side + " 10", 10, x, 0.0f), kSearchLongestJump);
        settling(searchMove(std::string("run ") + side + " 24", 24, x, 0.0f), kSearchLongestJump);
    }
    out.push_back(searchMove("wait 15", 15, 0.0f, 0.0f));
    out.push_back(searchMove("wait 45", 45, 0.0f, 0.0f));
    const std::pair<const char*, float> aims[] = {{"right", 1.0f}, {"up", 0.0f}, {"left", -1.0f}};
    // The two frames beyond the hold keep the release inside the macro: hold 8 presses at frame 0,
    // releases at frame 8 and lasts 10 frames.
    for (auto [aim, x] : aims)
        for (int hold : {1, 8, 20})
            settling(searchMove(std::string("jump ") + aim + " hold " + std::to_string(hold), hold + 2, x, 0.0f,
                                {{"Jump", 0, hold}}),
                     kSearchLongestJump);
    for (auto [side, x] : sides)
        settling(searchMove(std::string("jump ") + side + " hold 40", 42, x, 0.0f, {{"Jump", 0, 40}}), kSearchLongestJump);
    const std::tuple<const char*, float, float> dashes[] = {
        {"right", 1.0f, 0.0f}, {"left", -1.0f, 0.0f}, {"up", 0.0f, 1.0f}, {"up right", 1.0f, 1.0f}, {"up left", -1.0f, 1.0f}};
    for (auto [aim, x, y] : dashes)
        settling(searchMove(std::string("dash ") + aim, 12, x, y, {{"Dash", 0, 2}}), kSearchLongestJump);
    out.push_back(searchMove("climb up 20", 20, 0.0f, 1.0f));
    out.push_back(searchMove("climb down 20", 20, 0.0f, -1.0f));
    out.push_back(searchMove("crouch 20", 20, 0.0f, 0.0f, {{"Crouch", 0, 19}}));
    for (auto [side, x] : sides) {
        out.push_back(searchMove(std::string("crouch ") + side + " 20", 20, x, 0.0f, {{"Crouch", 0, 19}}));
        out.push_back(searchMove(std::string("slide ") + side + " 20", 20, x, -1.0f));
        settling(searchMove(std::string("sprint ") + side + " 24", 24, x, 0.0f, {{"Sprint", 0, 23}}), kSearchLongestJump);
    }
    // Down is held from frame 0 and Jump follows at frame 2, so the direction is already in place
    // when the press arrives.
    settling(searchMove("drop down", 20, 0.0f, -1.0f, {{"Jump", 2, 4}}), kSearchLongestJump);
    out.push_back(searchMove("enter", 12, 0.0f, 0.0f, {{"TeleportEnter", 0, 2}}));
    out.push_back(searchMove("let go", 12, 0.0f, 0.0f, {{"ClimbRelease", 0, 2}}));
    return out;
}

// The flags count only as a JSON true, so a missing one is false. A module counts only as a
// non-empty string.
bool LevelSearchRules::settled(const nlohmann::json& line) {
    auto is = [&line](const char* key) {
        auto it = line.find(key);
        return it != line.end() && *it == true;
    };
    auto module = line.find("module");
    return is("grounded") || is("dead") || is("respawning") ||
           (module != line.end() && module->is_string() && !module->get<std::string>().empty());
}

LevelSearchRules::LevelSearchRules(LevelGoal goal, qm::Vec2 goalPlace, const std::vector<std::string>& axes)
    : goal_(goal), goalPlace_(goalPlace) {
    for (qm::Macro& m : allMoves())
        if (macroUsesOnly(m, axes)) macros_.push_back(std::move(m));
}

bool LevelSearchRules::failed(const nlohmann::json& line) const {
    auto is = [&line](const char* key) {
        auto it = line.find(key);
        return it != line.end() && *it == true;
    };
    return is("dead") || is("respawning");
}

// The level must match exactly: with goal level 4, a line showing level 5 reaches the goal and one
// showing level 6 does not.
bool LevelSearchRules::reached(const nlohmann::json& line) const {
    if (goal_.kind == LevelGoal::Kind::Ending) {
        // The ending trigger starts the camera's approach (sky mode 3) before anything else.
        auto sky = line.find("skyMode");
        return sky != line.end() && sky->is_number_integer() && *sky == 3;
    }
    auto current = line.find("level");
    return current != line.end() && current->is_number_integer() && *current == goal_.level + 1;
}

// The first respawn point with the wanted index wins. A next-level goal without one falls through
// to the bounds that an ending goal uses directly, and a negative level is looked up as level 0.
// When the result is false, out is left as it was.
bool LevelSearchRules::goalPlace(qm::World& world, const LevelGoal& goal, qm::Vec2& out) {
    if (goal.kind == LevelGoal::Kind::NextLevel) {
        for (RespawnPointSetter* r : world.findObjectsOfType<RespawnPointSetter>()) {
            if (r->getIndex() != goal.level + 1) continue;
            const qm::Vec3 p = r->transform().position();
            out = {p.x, p.y};
            return true;
        }
    }
    const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world);
    const InSceneLevel* level = switcher ? switcher->GetLevel(goal.level < 0 ? 0 : goal.level) : nullptr;
    qm::Bounds b;
    if (!level || !level->GetBounds(b)) return false;
    out = {b.max.x, b.center().y};
    return true;
}

// Place is rounded down to a cell but speed goes to the nearest multiple, so small speeds to
// either side share 0. For example, pos 3.2, -0.2 with vel 18, -4 at time 7.9 gives place 6,-1,
// speed 6,-1 and second 7. Level, ground contact and module enter as raw JSON text, empty when
// absent.
std::string LevelSearchRules::stateKey(const nlohmann::json& line) const {
    auto text = [&line](const char* key) {
        auto it = line.find(key);
        return it == line.end() ? std::string() : it->dump();
    };
    auto time = line.find("time");
    const double t = time != line.end() && time->is_number() ? time->get<double>() : 0.0;
    return text("level") + "|" + std::to_string(searchCell(lineNumber(line, "pos", 0), kSearchPlaceCell)) + "," +
           std::to_string(searchCell(lineNumber(line, "pos", 1), kSearchPlaceCell)) + "|" +
           std::to_string(std::lround(lineNumber(line, "vel", 0) / kSearchSpeedCell)) + "," +
           std::to_string(std::lround(lineNumber(line, "vel", 1) / kSearchSpeedCell)) + "|" + text("grounded") + "|" +
           text("module") + "|" + std::to_string(static_cast<long>(std::floor(t / kSearchTimeCell)));
}

// The straight line to the goal at running speed, with walls and detours ignored: 30 across and 40
// up is 50 units, or about 2.8 seconds.
double LevelSearchRules::distance(const nlohmann::json& line) const {
    const double dx = lineNumber(line, "pos", 0) - goalPlace_.x;
    const double dy = lineNumber(line, "pos", 1) - goalPlace_.y;
    return std::sqrt(dx * dx + dy * dy) / kSearchRunSpeed;
}

// snprintf cuts the text to fit the buffer, and the temporary string from dump() lives until that
// call has finished.
std::string LevelSearchRules::describe(const nlohmann::json& line) const {
    char text[96];
    auto level = line.find("level");
    std::snprintf(text, sizeof text, "x %.1f y %.1f level %s", lineNumber(line, "pos", 0), lineNumber(line, "pos", 1),
                  level == line.end() ? "?" : level->dump().c_str());
    return text;
}
