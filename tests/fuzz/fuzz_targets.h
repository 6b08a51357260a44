#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The fuzz targets: each reads one input with the same functions the program uses for that
// kind of file and checks what must hold for any input. A broken rule aborts (a finding);
// a crash, a hang or a sanitizer report is one too. Built into the libFuzzer programs
// (fuzz_main.cpp) and into the test suite, which replays the regression corpus.
namespace qm::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the folder of its corpora: tests/fuzz/{seeds,corpus}/<name>/
    TargetFunction run;
};

// Scene and prefab files, as `check` and `sim` load them.
int sceneFile(const std::uint8_t* data, std::size_t size);
// Scene files as `sim` plays them: loaded with every component's set-up, then a few frames.
int sceneRun(const std::uint8_t* data, std::size_t size);
// content/project.json with its input axes.
int projectFile(const std::uint8_t* data, std::size_t size);
// Input scripts: read, then applied to the sandbox for their first frames.
int inputScript(const std::uint8_t* data, std::size_t size);
// The stored-settings file.
int settingsFile(const std::uint8_t* data, std::size_t size);
// The JSON of `quillmoth query`, run against the sandbox.
int physicsQuery(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

// Drops the sandboxes the targets keep between inputs. The suite calls it when it is
// done: their objects subscribe to the game's global notifications, which must not carry
// into the tests that run after.
void releaseSharedWorlds();

}  // namespace qm::fuzz
