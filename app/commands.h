#pragma once

#include <string>
#include <vector>

namespace qm {
struct RuntimeHooks;
}

// Each command of the quillmoth executable; they return the process exit status
// (0 success, 2 bad arguments or files, with a one-line message on stderr).
int runSimCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
int runCheckCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
int runQueryCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
// A replay reaches its level's goal without dying, with the same trace every run (exit 1 when not).
int runProveCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
// A search bot's input script for a level, proven as `prove` does (exit 1 when none was
// found within the limits).
int runSolveCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
// A level drawn from the side as a PNG or text picture, for designers and level cards.
int runMapCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
// The game in a window; also `--screenshot PATH --frames N [--scene S] [--input F]`.
int runWindowCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);
// Hidden check of the screenshot tests: `--diff-png FIRST SECOND X Y WIDTH HEIGHT`.
int runPngDiff(const std::vector<std::string>& args);
// Hidden check of the screenshot tests: `--flat-png PICTURE X Y WIDTH HEIGHT`.
int runPngFlat(const std::vector<std::string>& args);

// Packaging: `--write-icon PATH` writes the desktop entry's icon as a PNG.
int runWriteIcon(const std::vector<std::string>& args);

// Prints "quillmoth: <message>" on stderr and returns 2.
int failCommand(const std::string& message);
// The value after option `args[i]`: false when there is none; `i` moves onto the value.
bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out);
// A finite number that is the whole argument ("0.02", "1e3").
bool parseNumberArgument(const std::string& text, double& out);
// A whole number from `min` to `max` ("600", "1e3").
bool parseWholeArgument(const std::string& text, long long min, long long max, long long& out);
// WIDTHxHEIGHT, each from `min` to `max`.
bool parseSizeArgument(const std::string& text, int min, int max, int& width, int& height);
// "--scene S" and "--level N" of the level commands (prove, map, solve): true when
// `args[i]` is one of them, taken with its value (`i` moves past it); `problem` then says
// what is wrong with the value, if anything.
bool takeSceneOrLevel(const std::vector<std::string>& args, std::size_t& i, const qm::RuntimeHooks& hooks,
                      std::string& scene, std::string& level, std::string& problem);
// Frames a run may ask for: far beyond any real run, and exact in a double.
constexpr long long kMaxFramesArgument = 1LL << 52;
