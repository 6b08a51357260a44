#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm {

// Where the game's content folder (the folder holding project.json) is. When
// $QUILLMOTH_CONTENT_DIR is set it is the only place: a wrong value is an error, not a
// reason to play some other copy. Otherwise, in order: "content" next to the executable,
// "share/quillmoth/content" under the prefix the executable is installed in, the same
// under the prefix the build was configured for, and the source tree of the build.
struct ContentSearch {
    std::filesystem::path found;                // empty: no place holds the content
    std::vector<std::filesystem::path> looked;  // every place tried, in order
    bool fromEnvironment = false;

    // The one-line reason when nothing was found, naming every place tried.
    std::string failure() const;
};

class ContentLocator {
public:
    static constexpr const char* kEnvironmentVariable = "QUILLMOTH_CONTENT_DIR";

    // The places for an executable at `executable` (empty when unknown); `environment`
    // is the variable's value, null or empty when unset.
    static std::vector<std::filesystem::path> places(const char* environment, const std::filesystem::path& executable);
    static ContentSearch search(const std::vector<std::filesystem::path>& places, bool fromEnvironment);
    // The search for this process.
    static ContentSearch find();
    // The content folder of this process into `out`; false with the reason in `message`.
    static bool locate(std::filesystem::path& out, std::string& message);
    // A folder with a regular project.json; never throws, whatever the path holds.
    static bool isContentFolder(const std::filesystem::path& dir);
};

}  // namespace qm
