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
// The game in a window; also `--screenshot PATH --frames N [--scene S] [--input F]`.
int runWindowCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks);

// Prints "quillmoth: <message>" on stderr and returns 2.
int failCommand(const std::string& message);
bool parseNumberArgument(const std::string& text, double& out);
