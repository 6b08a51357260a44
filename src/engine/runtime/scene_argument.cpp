#include "engine/runtime/scene_argument.h"

#include <charconv>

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

}  // namespace

bool loadSceneArgument(World& world, const std::string& scene, std::string& message) {
    bool loaded = false;
    if (allDigits(scene)) {
        int index = -1;
        auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
        const int count = static_cast<int>(world.project().scenes.size());
        if (ec != std::errc() || end != scene.data() + scene.size() || index >= count) {
            message = "no scene with build index " + scene + " (the build list has " + std::to_string(count) + ")";
            return false;
        }
        loaded = world.scenes().loadSceneNow(index);
    } else {
        loaded = world.scenes().loadSceneNow(scene);
    }
    if (loaded) return true;
    message = "cannot load scene '" + scene + "'";
    if (!world.scenes().lastProblems().empty()) message += ": " + world.scenes().lastProblems().all().front().text();
    return false;
}

}  // namespace qm
