/*
 * Stores and reloads RGBA images as a raw header followed by the pixels. store and load share
 * three helpers: fileOf picks the path, keyOf hashes stamp, name and size, and fnv also sums the
 * pixels. load checks from cheap to costly, first the file size, then the header, then the
 * checksum, and a mismatch simply counts as a miss.
 */
#include "engine/render/art_cache.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace qm {

namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'M', 'A', 'R', 'T', '\x01', '\0', '\0'};

// Written and read as raw memory, in the machine's own byte order. The fields fill 32 bytes
// without padding, so the file of a 2 x 2 image is 32 + 16 = 48 bytes long.
struct Header {
    std::array<char, 8> magic;
    std::uint64_t key;
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
};

// Mixes in one byte at a time, wrapping at 64 bits. Keys and checksums both come from here, so
// changing a constant turns the stored files into misses.
std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The cast comes first so that the product is not computed in int. Callers rule out sizes of 0 or
// less, as a negative one would wrap to a huge count.
std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * height * 4; }

const char* nonEmptyEnvironment(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

ArtCache::ArtCache(std::filesystem::path directory, std::string programStamp)
    : directory_(std::move(directory)), stamp_(std::move(programStamp)) {}

std::filesystem::path ArtCache::defaultDirectory() {
    // A relative XDG_CACHE_HOME is invalid and ignored.
    if (const char* xdg = nonEmptyEnvironment("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "quillmoth";
    if (const char* home = nonEmptyEnvironment("HOME")) return std::filesystem::path(home) / ".cache" / "quillmoth";
    return {};
}

std::shared_ptr<const ArtCache> ArtCache::inUserCacheDirectory() {
    std::filesystem::path dir = defaultDirectory();
    std::error_code ec;
    // On Linux this link names the running program; without it, or the file's size and time, there
    // is no stamp and so no cache.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (dir.empty() || ec) return nullptr;
    const auto size = std::filesystem::file_size(self, ec);
    if (ec) return nullptr;
    const auto time = std::filesystem::last_write_time(self, ec);
    if (ec) return nullptr;
    return std::make_shared<ArtCache>(std::move(dir), self.string() + "|" + std::to_string(size) + "|" +
                                                          std::to_string(time.time_since_epoch().count()));
}

// The name "ui/button 1" becomes ui_button_1.art. Names such as a/b and a_b share a file, but
// keyOf hashes the name as given, so load can tell whose image it holds.
std::filesystem::path ArtCache::fileOf(const std::string& name) const {
    std::string safe = name;
    for (char& c : safe)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) c = '_';
    return directory_ / (safe + ".art");
}

std::uint64_t ArtCache::keyOf(const std::string& name, int width, int height) const {
    const std::string what = stamp_ + "|" + name + "|" + std::to_string(width) + "x" + std::to_string(height);
    return fnv(what.data(), what.size());
}

bool ArtCache::load(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    const std::filesystem::path path = fileOf(name);
    std::error_code ec;
    // The size is known before reading: anything else is not this image.
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) != sizeof(Header) + bytesOf(width, height) || ec)
        return false;
    std::ifstream in(path, std::ios::binary);
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (h.magic != kMagic || h.key != keyOf(name, width, height) || h.width != static_cast<std::uint32_t>(width) ||
        h.height != static_cast<std::uint32_t>(height))
        return false;
    // Read into a local buffer, so that rgba changes only once the checksum matches.
    std::vector<std::uint8_t> pixels(bytesOf(width, height));
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return false;
    if (fnv(pixels.data(), pixels.size()) != h.checksum) return false;
    rgba = std::move(pixels);
    return true;
}

void ArtCache::store(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba) const {
    if (width <= 0 || height <= 0 || rgba.size() != bytesOf(width, height)) return;
    std::error_code ec;
    // If the directory cannot be made, opening the temporary file fails and store gives up there.
    std::filesystem::create_directories(directory_, ec);
    const std::filesystem::path path = fileOf(name);
    // Written aside and moved into place: readers see the old file or the new one, whole.
    std::filesystem::path temporary = path;
    // Kept in the same directory so the rename stays on one file system; the process id keeps two
    // running programs from writing to the same temporary file.
    temporary += ".tmp" + std::to_string(::getpid());
    Header h{kMagic, keyOf(name, width, height), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
             fnv(rgba.data(), rgba.size())};
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
        // The stream remembers an earlier failed write, so this one test covers both writes and
        // the flush.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) std::filesystem::remove(temporary, ec);
}

}  // namespace qm
