// The window's --record, --replay and --trace.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/record_replay.h"
#include "engine/core/world.h"
#include "engine/platform/game_loop.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"

namespace {

// Reads errno, so the caller has to clear it before the operation; a value left by an earlier call
// would be given as the reason. When it is 0 the reason is left out.
std::string writeProblem(const std::string& what) {
    std::string out = "cannot write " + what;
    if (errno != 0) out += ": " + std::string(std::strerror(errno));
    return out;
}

}  // namespace

bool readRecordReplayOption(const std::vector<std::string>& args, std::size_t& i, RecordReplayOptions& out,
                            std::string& problem) {
    const std::string& a = args[i];
    std::string* target = a == "--record" ? &out.record : a == "--replay" ? &out.replay : a == "--trace" ? &out.trace : nullptr;
    if (!target) return false;
    // Returns true with `problem` set and `i` still on the option, so the caller does not take it
    // for an unknown one.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = a + (a == "--replay" ? " needs an input script" : a == "--record" ? " needs a file to write the input script to"
                                                                                     : " needs a file");
        return true;
    }
    *target = args[++i];
    return true;
}

// `--input` is refused only beside `--replay`; with `--record` or `--trace` alone it passes. The
// first conflict found is the one reported.
std::string checkRecordReplayOptions(const RecordReplayOptions& options, bool input, bool screenshot, bool sized) {
    if (!options.active()) return {};
    if (!options.record.empty() && !options.replay.empty()) return "--record and --replay cannot go together";
    if (!options.replay.empty() && input) return "--replay plays its own script: leave out --input";
    if (screenshot) return "--screenshot cannot go with --record, --replay or --trace";
    if (sized) return "--record, --replay and --trace play in a 1280 x 720 window, the size sim assumes: leave out --size";
    if (!options.record.empty() && options.record == options.trace) return "--record and --trace need different files";
    return {};
}

// Runs before attach, which relies on the loaded script and the open trace. The recording is
// opened for appending only as a test: that keeps the contents of an existing file, and creates an
// empty one where there was none.
bool RecordReplaySession::prepare(const RecordReplayOptions& options, const qm::RuntimeHooks& hooks,
                                  std::string& message) {
    // Kept as a copy, because attach, its listeners and finish read the options later.
    options_ = options;
    if (!options_.replay.empty() && !script_.load(options_.replay, hooks, message)) return false;
    errno = 0;
    if (!options_.trace.empty()) {
        trace_.open(options_.trace, std::ios::trunc);
        if (!trace_) {
            message = writeProblem("trace file " + options_.trace);
            return false;
        }
    }
    // A recording that cannot be saved is found out now, not after the session was played.
    if (!options_.record.empty() && !std::ofstream(options_.record, std::ios::app)) {
        message = writeProblem("the recording " + options_.record);
        return false;
    }
    return true;
}

// The listeners and the afterFrame callback hold references to the world and the hooks and a
// pointer to this session, so all three have to stay in place while the loop runs.
void RecordReplaySession::attach(qm::World& world, const qm::RuntimeHooks& hooks, qm::LoopOptions& loop) {
    // Taken from a default SimOptions, so the window follows if the frame length of `sim` changes.
    loop.fixedFrameDelta = qm::SimOptions{}.frameDt;
    loop.paceFixedFrames = true;
    if (!options_.replay.empty()) {
        // Live devices stay out, so the script alone supplies the input, frame by frame under the
        // world's own frame count.
        loop.feedDevices = false;
        world.addFrameStartListener([&world, &hooks, this] { script_.applyFrame(world, world.time().frameCount(), hooks); });
        std::printf("quillmoth: replaying %s (%zu events); close the window to stop\n", options_.replay.c_str(),
                    script_.size());
    }
    if (!options_.record.empty()) {
        // A frame's input is final once it was sampled: it is taken at the start of the next.
        world.addFrameStartListener([&world, this] {
            if (world.time().frameCount() > 0) recorder_.captureFrame(world, world.time().frameCount() - 1);
        });
        std::printf("quillmoth: recording to %s; close the window to save\n", options_.record.c_str());
    }
    // stdout may be buffered when it is not a terminal; the lines should appear before play
    // starts, not at exit.
    std::fflush(stdout);
    if (!trace_.is_open()) return;
    world.addPhysicsStepListener([&world, &hooks, this] { trace_ << qm::traceLine(world, hooks) << '\n'; });
    // Starts from the steps already taken, so the first frame is not credited with them.
    stepsBefore_ = world.time().physicsStepCount();
    // As sim does: a paused game writes one line per frame.
    loop.afterFrame = [&world, &hooks, this] {
        // Both tests are needed. A frame that took steps, say from 120 to 122, already wrote two
        // lines through the step listener, and a frame without a step while time runs writes none.
        if (world.time().physicsStepCount() == stepsBefore_ && world.time().timeScale() == 0.0f)
            trace_ << qm::traceLine(world, hooks) << '\n';
        stepsBefore_ = world.time().physicsStepCount();
    };
}

bool RecordReplaySession::finish(qm::World& world, std::string& message) {
    if (!options_.record.empty()) {
        // The last frame has no following start to capture it. After three frames the starts have
        // taken frames 0 and 1, and this takes frame 2.
        if (world.time().frameCount() > 0) recorder_.captureFrame(world, world.time().frameCount() - 1);
        if (!recorder_.save(options_.record, message)) return false;
        std::printf("quillmoth: recorded %lld frames (%zu events) to %s\n", static_cast<long long>(recorder_.frames()),
                    recorder_.eventCount(), options_.record.c_str());
    }
    if (trace_.is_open()) {
        errno = 0;
        // Closing writes out what is still buffered, and a stream keeps its failure state, so the
        // test below covers the writes made during play as well.
        trace_.close();
        if (trace_.fail()) {
            message = writeProblem("trace file " + options_.trace);
            return false;
        }
    }
    return true;
}
