/*
 * Runs a replay headless and records how it ended. A callback sees each trace line, adds it to the
 * hash, updates the result and stops the run at a death, at the goal or when the level cannot be
 * proved. Meanwhile a log listener catches the cause of the first death, which is copied into the
 * result after the run.
 */
#include "game/levels/replay_proof.h"

#include <string_view>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/runtime/scratch_folder.h"
#include "game/control/grounded_character_controller.h"
#include "game/levels/in_scene_level_switcher.h"

namespace {

// FNV-1a over the trace's bytes, line ends included.
void hashInto(std::uint64_t& hash, std::string_view text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // The line end keeps line boundaries in the hash: "ab" then "c" differs from "a" then "bc".
    hash ^= '\n';
    hash *= 1099511628211ull;
}

qm::Vec2 characterPlace(const InSceneLevelSwitcher& switcher) {
    const GroundedCharacterController* character = switcher.m_Character.get();
    if (!character) return {};
    const qm::Vec3 p = character->transform().position();
    return {p.x, p.y};
}

// Keeps the first death line logged while it lives.
class DeathLine {
public:
    // The listener holds this object's address, so the destructor must remove it and copying is
    // forbidden.
    DeathLine() {
        id_ = qm::Log::addListener([this](qm::LogLevel, std::string_view text) {
            if (line_.empty() && text.rfind("death: ", 0) == 0) line_ = text;
        });
    }
    ~DeathLine() { qm::Log::removeListener(id_); }
    DeathLine(const DeathLine&) = delete;
    DeathLine& operator=(const DeathLine&) = delete;
    const std::string& line() const { return line_; }

private:
    int id_ = 0;
    std::string line_;
};

}  // namespace

// Frames count from 0, hence the extra 1: a last event at frame 120 gives 721 frames.
std::int64_t replayFrames(std::int64_t lastEventFrame) { return lastEventFrame + 1 + 600; }

bool runReplay(qm::SimOptions options, const LevelGoal& goal, const qm::RuntimeHooks& hooks, ReplayRun& out,
               std::string& error) {
    qm::ScratchFolder scratch;
    if (!scratch.make(error)) return false;
    options.settingsDir = (scratch.path() / "settings").string();
    out = ReplayRun{};
    out.hash = 14695981039346656037ull;
    out.goal = goal.describe(nullptr);
    DeathLine death;
    std::string problem;
    options.watchLine = [&](qm::World& world, const std::string& line) {
        // Hashed before any check, so the line on which the run stops is included.
        hashInto(out.hash, line);
        out.frames = world.time().frameCount();
        const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world);
        // A level the scene does not have would be played from wherever the game falls back to.
        if (!switcher) problem = "the scene has no level switcher, so no level to prove";
        else if (goal.level >= switcher->GetLevelCount())
            problem = "the scene has no level " + std::to_string(goal.level) + " (its levels are 0 to " +
                      std::to_string(switcher->GetLevelCount() - 1) + ")";
        if (!problem.empty()) return false;
        out.goal = goal.describe(switcher);
        out.endLevel = switcher->m_CurrentIndex;
        out.endPlace = characterPlace(*switcher);
        // Checked before the goal, so a frame with both a death and the goal counts as a death.
        if (switcher->GetDeathStep() >= 0) {
            out.deathFrame = out.frames;
            return false;
        }
        if (goal.reached(*switcher)) {
            out.goalFrame = out.frames;
            out.goalTime = world.time().fixedTime();
            return false;
        }
        return true;
    };
    if (qm::runHeadless(options, hooks, error) != 0) return false;
    // A run stopped by the callback can still return 0, so its problem is tested separately.
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    out.deathCause = death.line();
    return true;
}
