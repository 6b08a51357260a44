/*
 * Reads and replaces whole files through POSIX descriptors, reporting failures by return value and
 * error text. A replacement runs in a fixed order: write and sync a temporary file, rename it over
 * the target, sync the directory. The writer and removeStaleTemporaries() share one name prefix,
 * which is how leftovers are recognised.
 */
#include "engine/settings/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/data/data_limits.h"

namespace qm {

namespace {

// Call it before close() or unlink(), which may change errno.
std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string temporaryPrefix(const std::filesystem::path& file) { return file.filename().string() + ".tmp-"; }

// A bare name such as "a.json" has an empty parent path, which cannot be opened as a directory.
std::filesystem::path directoryOf(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

// write() may take fewer bytes than offered, so the view shrinks by the amount taken: 4 of 10
// written leaves 6 for the next round. A call interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view data, std::string& error) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("write");
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes and syncs a fresh temporary file next to `file`; returns its path, or empty on failure.
std::filesystem::path writeTemporary(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    // Kept in the target's directory because rename() cannot cross file systems.
    std::string pattern = (directoryOf(file) / (temporaryPrefix(file) + "XXXXXX")).string();
    // mkostemp() fills in the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errnoText("create temporary file");
        return {};
    }
    std::filesystem::path tmp(name.data());
    bool ok = writeAll(fd, contents, error);
    // Must happen before the caller's rename, or a crash could leave the new name on contents that
    // never reached the disk.
    if (ok && ::fsync(fd) != 0) {
        error = errnoText("fsync");
        ok = false;
    }
    // Closes even after a failure, so the descriptor does not leak, but keeps the first error as
    // the reported one.
    if (::close(fd) != 0 && ok) {
        error = errnoText("close");
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return {};
    }
    return tmp;
}

bool syncDirectory(const std::filesystem::path& dir, std::string& error) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errnoText("open directory");
        return false;
    }
    // Some file systems cannot sync directories (EINVAL); the rename is all they offer.
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok) error = errnoText("fsync directory");
    ::close(fd);
    return ok;
}

}  // namespace

FileReadResult readWholeFile(const std::filesystem::path& file, std::string& out, std::string& error) {
    out.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileReadResult::Missing;
        error = errnoText("open");
        return FileReadResult::Failed;
    }
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("read");
            ::close(fd);
            return FileReadResult::Failed;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        // Checked after each chunk, so reading stops at most 16384 bytes past the limit, even if
        // the file keeps growing.
        if (out.size() > DataLimits::kMaxFileBytes) {
            error = "larger than " + std::to_string(DataLimits::kMaxFileBytes >> 20) + " MB";
            out.clear();
            ::close(fd);
            return FileReadResult::Failed;
        }
    }
    ::close(fd);
    return FileReadResult::Ok;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error) {
    std::filesystem::path dir = directoryOf(file);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "create directory " + dir.string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path tmp = writeTemporary(file, contents, error);
    if (tmp.empty()) return false;
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = errnoText("rename");
        ::unlink(tmp.c_str());
        return false;
    }
    return syncDirectory(dir, error);
}

// Best effort: a directory error ends the loop, and a file that cannot be removed is passed over.
// For "a.json" the prefix matches "a.json.tmp-Ab12Cd" but not "a.json" itself.
void removeStaleTemporaries(const std::filesystem::path& file) {
    std::string prefix = temporaryPrefix(file);
    std::error_code ec;
    std::filesystem::directory_iterator it(directoryOf(file), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}

}  // namespace qm
