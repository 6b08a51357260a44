#include "engine/runtime/headless_runner.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/runtime/content_location.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/scene_argument.h"
#include "engine/runtime/world_factory.h"
#include "engine/settings/settings_store.h"

namespace qm {

std::filesystem::path settingsDirectory(const std::string& option) {
    if (!option.empty()) return option;
    return SettingsStore::defaultDirectory();
}

std::filesystem::path defaultContentDir() {
    const ContentSearch s = ContentLocator::find();
    if (!s.found.empty()) return s.found;
    // Nothing found: the first place tried, so that what reads it names the missing file.
    return s.looked.empty() ? std::filesystem::path(QM_CONTENT_DIR) : s.looked.front();
}

namespace {

// What a failed write of `file` says: the system's reason when it gave one.
std::string writeFailure(const char* what, const std::string& file) {
    std::string out = std::string("cannot write ") + what + " " + file;
    if (errno != 0) out += ": " + std::string(std::strerror(errno));
    return out;
}

// Writes every log line to a file as "level: text" while it lives.
class LogFile {
public:
    bool open(const std::string& path) {
        out_.open(path, std::ios::trunc);
        if (!out_) return false;
        id_ = Log::addListener([this](LogLevel level, std::string_view text) {
            out_ << logLevelName(level) << ": " << text << '\n';
            out_.flush();
        });
        return true;
    }
    // False once a line could not be written (a full disk): the log is then incomplete.
    bool good() const { return !id_ || out_.good(); }
    bool close() {
        if (!id_) return true;
        Log::removeListener(id_);
        id_ = 0;
        out_.close();
        return !out_.fail();
    }
    ~LogFile() {
        if (id_) Log::removeListener(id_);
    }

private:
    std::ofstream out_;
    int id_ = 0;
};

}  // namespace

nlohmann::json traceJson(World& world, const RuntimeHooks& hooks) {
    nlohmann::json line;
    line["step"] = world.time().physicsStepCount();
    line["time"] = traceNumber(world.time().fixedTime());
    for (const auto& source : hooks.traceSources) source(world, line);
    return line;
}

std::string traceLine(World& world, const RuntimeHooks& hooks) { return traceJson(world, hooks).dump(); }

int runHeadless(const SimOptions& options, const RuntimeHooks& hooks, std::string& message) {
    LogFile logFile;
    if (!options.logFile.empty() && !logFile.open(options.logFile)) {
        message = "cannot write log file " + options.logFile;
        return 2;
    }
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::trunc);
        if (!trace) {
            message = "cannot write trace file " + options.traceFile;
            return 2;
        }
    }
    InputScript script;
    if (!options.inputScript.empty() && !script.load(options.inputScript, hooks, message)) return 2;

    WorldSetup setup;
    setup.contentDir = options.contentDir;
    if (setup.contentDir.empty() && !ContentLocator::locate(setup.contentDir, message)) return 2;
    setup.settingsDir = settingsDirectory(options.settingsDir);
    setup.strict = options.strict;
    std::unique_ptr<GameRuntime> runtime = createRuntime(setup, hooks, message);
    if (!runtime) return 2;
    World& world = runtime->world();

    if (!loadSceneArgument(world, options.scene, message)) return 2;
    hooks.applyLaunchValues(world, options.launchValues);

    const bool lines = trace.is_open() || options.watchLine;
    bool watching = true;
    auto writeTraceLine = [&] {
        const std::string line = traceLine(world, hooks);
        if (trace.is_open()) trace << line << '\n';
        if (options.watchLine && !options.watchLine(world, line)) watching = false;
    };
    if (lines) world.addPhysicsStepListener(writeTraceLine);
    world.addFrameStartListener([&world, &script, &hooks] { script.applyFrame(world, world.time().frameCount(), hooks); });

    for (long long f = 0; f < options.frames && watching; ++f) {
        const auto steps = world.time().physicsStepCount();
        errno = 0;
        world.runFrame(options.frameDt);
        // A paused game (time scale 0) runs no physics steps: one line per frame then, so the
        // trace still shows what the menus do.
        if (lines && world.time().physicsStepCount() == steps && world.time().timeScale() == 0.0f) writeTraceLine();
        // A trace or log that cannot be written is a failed run, not a short file and success.
        if (trace.is_open() && !trace.good()) {
            message = writeFailure("trace file", options.traceFile);
            return 2;
        }
        if (!logFile.good()) {
            message = writeFailure("log file", options.logFile);
            return 2;
        }
    }
    // The world goes first: what it logs on the way out (a settings write) still reaches the log.
    runtime.reset();
    errno = 0;
    if (trace.is_open()) {
        trace.close();
        if (trace.fail()) {
            message = writeFailure("trace file", options.traceFile);
            return 2;
        }
    }
    errno = 0;
    if (!logFile.close()) {
        message = writeFailure("log file", options.logFile);
        return 2;
    }
    return 0;
}

}  // namespace qm
