#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm {

// Painted art kept between runs, one file per image in the user's cache directory
// ($XDG_CACHE_HOME/quillmoth, else ~/.cache/quillmoth), so that later starts load the
// pixels instead of painting them. Each file is stamped with a key of everything that
// decides its pixels: the program itself (its size and modification time, so a rebuilt
// art code paints afresh), the image's name and its size. A file that is missing, short,
// long, foreign, stamped with another key or damaged is ignored, and the painted image
// replaces it; files are replaced whole, so a run that stops while writing leaves no
// half file behind.
class ArtCache {
public:
    // `programStamp` stands for the code that paints; a different stamp ignores old files.
    ArtCache(std::filesystem::path directory, std::string programStamp);

    // The cache in the user's cache directory, stamped with this program; null when the
    // program cannot be told apart from another build (no cache beats a stale one).
    static std::shared_ptr<const ArtCache> inUserCacheDirectory();
    static std::filesystem::path defaultDirectory();

    // Fills `rgba` (width x height x 4 bytes) from the image's file; false, leaving `rgba`
    // as it was, unless the file is present, whole and stamped for this image.
    bool load(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) const;
    // Writes the image's file; a failure leaves the cache as it was.
    void store(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba) const;

    std::filesystem::path fileOf(const std::string& name) const;

private:
    std::uint64_t keyOf(const std::string& name, int width, int height) const;

    std::filesystem::path directory_;
    std::string stamp_;
};

}  // namespace qm
