#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/input_recorder.h"
#include "engine/runtime/input_script.h"

namespace qm {
struct LoopOptions;
struct RuntimeHooks;
class World;
}  // namespace qm

// The window's record and replay modes:
//   --record FILE   play, and write the session's input as an input script on exit;
//   --replay FILE   play an input script back, the keyboard, mouse and pads left out;
//   --trace FILE    one trace line per physics step, as `sim --trace` writes them.
// Both run on the fixed frame delta of `sim` (1/60 s), paced to real time, in a window held
// at the size `sim` assumes (1280 x 720), so that a recording replayed by `sim --input` or
// `--replay` plays exactly as it was played.
struct RecordReplayOptions {
    std::string record;
    std::string replay;
    std::string trace;
    bool active() const { return !record.empty() || !replay.empty() || !trace.empty(); }
};

// Reads args[i] when it is one of the options above (and its value); false when it is not.
// `problem` gets the message for a missing value.
bool readRecordReplayOption(const std::vector<std::string>& args, std::size_t& i, RecordReplayOptions& out,
                            std::string& problem);
// The message for options that cannot go together, or "".
std::string checkRecordReplayOptions(const RecordReplayOptions& options, bool input, bool screenshot, bool sized);

class RecordReplaySession {
public:
    // Reads the replayed script and opens the trace; false with `message` when one cannot be used.
    bool prepare(const RecordReplayOptions& options, const qm::RuntimeHooks& hooks, std::string& message);
    // Listens to the world (after the scene is loaded) and sets the loop's timing.
    void attach(qm::World& world, const qm::RuntimeHooks& hooks, qm::LoopOptions& loop);
    // After the loop: saves the recording, closes the trace; false with `message` on a failure.
    bool finish(qm::World& world, std::string& message);

private:
    RecordReplayOptions options_;
    qm::InputScript script_;
    qm::InputRecorder recorder_;
    std::ofstream trace_;
    std::int64_t stepsBefore_ = 0;
};
