#pragma once

#include <filesystem>
#include <string>

namespace qm {

// A fresh folder under the system's temporary folder, removed with everything in it when
// this goes (runs that need stored settings of their own, traces read back).
class ScratchFolder {
public:
    ScratchFolder() = default;
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // False with `error` when no folder can be made.
    bool make(std::string& error);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace qm
