#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace qm {

struct RuntimeHooks;

// Loads content files strictly and prints every problem, one per line, naming the file and
// the JSON path. With no files, checks the project file, every scene and every prefab.
// Returns the number of problems.
int checkContent(const std::vector<std::string>& files, const std::filesystem::path& contentDir,
                 const RuntimeHooks& hooks, std::ostream& out);

}  // namespace qm
