/*
 * Finds the content folder by building an ordered list of candidate places and taking the first
 * that holds a project.json. locate is the whole path in one call: find reads the environment and
 * the executable's path, places makes the list, search walks it, and failure words the reason when
 * nothing fits.
 */
#include "engine/runtime/content_location.h"

#include <cstdlib>
#include <system_error>

namespace qm {

namespace {


// Normalising is done on the text alone, so "/opt/a/bin/../share" becomes "/opt/a/share" and equal
// places compare equal in addPlace. If no absolute path can be made, the path is kept as given.
std::filesystem::path absoluteOrAsIs(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path a = std::filesystem::absolute(p, ec);
    return ec ? p : a.lexically_normal();
}

// Reads Linux's link to the running program; on failure the empty path makes places skip the
// entries beside the executable.
std::filesystem::path runningExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

// Keeps the first mention of a place, so a repeat neither changes the order nor shows twice in the
// failure text.
void addPlace(std::vector<std::filesystem::path>& places, const std::filesystem::path& p) {
    if (p.empty()) return;
    const std::filesystem::path a = absoluteOrAsIs(p);
    for (const auto& known : places)
        if (known == a) return;
    places.push_back(a);
}

}  // namespace

std::string ContentSearch::failure() const {
    if (!found.empty()) return "";
    if (fromEnvironment && !looked.empty())
        return std::string(ContentLocator::kEnvironmentVariable) + " is " + looked.front().string() +
               ", which is not a content folder (no project.json there)";
    std::string text = "no content folder found (a folder with project.json); looked in";
    for (std::size_t i = 0; i < looked.size(); ++i) text += (i == 0 ? " " : ", ") + looked[i].string();
    return text + "; set " + ContentLocator::kEnvironmentVariable + " to the content folder";
}

std::vector<std::filesystem::path> ContentLocator::places(const char* environment,
                                                          const std::filesystem::path& executable) {
    std::vector<std::filesystem::path> out;
    if (environment && *environment) {
        addPlace(out, environment);
        return out;
    }
    if (!executable.empty()) {
        const std::filesystem::path dir = executable.parent_path();
        addPlace(out, dir / "content");
        addPlace(out, dir / QM_INSTALL_CONTENT_FROM_BIN);
    }
    addPlace(out, QM_INSTALL_CONTENT_DIR);
    addPlace(out, QM_CONTENT_DIR);
    return out;
}

ContentSearch ContentLocator::search(const std::vector<std::filesystem::path>& places, bool fromEnvironment) {
    ContentSearch result;
    result.fromEnvironment = fromEnvironment;
    for (const auto& place : places) {
        result.looked.push_back(place);
        if (isContentFolder(place)) {
            result.found = place;
            // Stopping here leaves the found place last in `looked`.
            break;
        }
    }
    return result;
}

ContentSearch ContentLocator::find() {
    const char* env = std::getenv(kEnvironmentVariable);
    // An empty variable counts as unset, matching the test in places.
    return search(places(env, runningExecutable()), env && *env);
}

bool ContentLocator::locate(std::filesystem::path& out, std::string& message) {
    const ContentSearch s = find();
    if (s.found.empty()) {
        message = s.failure();
        return false;
    }
    out = s.found;
    return true;
}

bool ContentLocator::isContentFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "project.json", ec) && !ec;
}

}  // namespace qm
