#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// Whole-file reads and crash-safe whole-file replacement for small data files.

enum class FileReadResult { Ok, Missing, Failed };

// Reads all of `file` into `out`. Missing: the file (or a parent directory) does not exist.
// Failed: it exists but cannot be read, or is larger than the data-file limit; `error` says why.
FileReadResult readWholeFile(const std::filesystem::path& file, std::string& out, std::string& error);

// Replaces `file` with `contents`: writes a temporary file in the same directory, flushes
// and fsyncs it, renames it over `file` and fsyncs the directory. A crash at any point
// leaves either the old or the new file. Creates the directory if missing.
// Returns false and sets `error` on failure; the old file is then untouched.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

// Removes temporary files that an interrupted writeFileAtomically left next to `file`.
void removeStaleTemporaries(const std::filesystem::path& file);

}  // namespace qm
