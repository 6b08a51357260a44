#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qm {

class DataProblems;

// The one way outside JSON enters the program. Every failure is returned, never thrown:
// malformed text, numbers no double can hold (1e400), nesting deeper than
// DataLimits::kMaxJsonDepth and files larger than DataLimits::kMaxFileBytes. `path` gets
// the JSON pointer of the place where reading stopped ("" for the top or the whole file).
struct JsonParseOptions {
    bool allowComments = true;
};

bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& path, std::string& message,
                   JsonParseOptions options = {});

// Reads and parses a data file; on failure adds one problem naming `label` and the place.
bool readJsonFile(const std::filesystem::path& file, nlohmann::json& out, DataProblems& problems,
                  const std::string& label, JsonParseOptions options = {});

// Reads a whole file of at most DataLimits::kMaxFileBytes; false with a reason.
bool readDataFile(const std::filesystem::path& file, std::string& out, std::string& error);

}  // namespace qm
