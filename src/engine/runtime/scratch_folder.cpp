/*
 * Makes a uniquely named folder and deletes it in the destructor; path_ is set after mkdtemp
 * succeeds, so a failed first make leaves nothing to remove.
 */
#include "engine/runtime/scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qm {

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

bool ScratchFolder::make(std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "quillmoth-XXXXXX").string();
    // mkdtemp writes the chosen name into pattern itself.
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a scratch folder under the temporary folder";
        if (errno != 0) error += std::string(": ") + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

}  // namespace qm
