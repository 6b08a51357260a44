/*
 * Turns the scene text of a command line into a load on the world's scene manager. Text made
 * wholly of digits is taken as a build index and checked against the project's scene list; other
 * text goes through scenePathOfArgument, which looks for a file on disk before leaving the text as
 * given.
 */
#include "engine/runtime/scene_argument.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace qm {

namespace {

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Both sides of the content-folder comparison pass through here, so symlinks and ".." parts don't
// hide that a file lies inside.
std::filesystem::path canonicalOrAsIs(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
    return ec ? std::filesystem::absolute(p, ec).lexically_normal() : c;
}

}  // namespace

std::string scenePathOfArgument(const World& world, const std::string& scene) {
    std::error_code ec;
    if (scene.empty() || !std::filesystem::is_regular_file(scene, ec) || ec) return scene;
    const std::filesystem::path file = canonicalOrAsIs(scene);
    // A file inside the content folder keeps its content name: the build list and the
    // messages know it by that.
    const std::filesystem::path rel = file.lexically_relative(canonicalOrAsIs(world.contentDir()));
    // With content in /c, /c/a/b.json becomes "a/b.json", while /d/b.json gives a relative path
    // starting with ".." and keeps its full path.
    if (!rel.empty() && *rel.begin() != ".." && rel.is_relative()) return rel.generic_string();
    return file.string();
}

bool loadSceneArgument(World& world, const std::string& scene, std::string& message) {
    bool loaded = false;
    if (allDigits(scene)) {
        int index = -1;
        auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        const int count = static_cast<int>(world.project().scenes.size());
        // Digits too large for an int fail through ec; with 3 scenes, "2" loads and "3" is
        // refused.
        if (ec != std::errc() || end != scene.data() + scene.size() || index >= count) {
            message = "no scene with build index " + scene + " (the build list has " + std::to_string(count) + ")";
            return false;
        }
        loaded = world.scenes().loadSceneNow(index);
    } else {
        loaded = world.scenes().loadSceneNow(scenePathOfArgument(world, scene));
    }
    if (loaded) return true;
    message = "cannot load scene '" + scene + "'";
    if (!world.scenes().lastProblems().empty()) message += ": " + world.scenes().lastProblems().all().front().text();
    return false;
}

}  // namespace qm
