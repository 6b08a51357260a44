/*
 * Replaces the running scene with one read from a file. Requests by name, path or build index are
 * resolved to a path first; loadScene() and loadSceneAsync() only queue it, and process() carries
 * the queues out at the end of the frame. Both ways end in loadSceneNow(), which checks the file,
 * destroys the old objects, loads the new ones and then tells the listeners. The objects
 * themselves belong to the world; kept here are the active scene's info, the queues and the
 * problems of the last load.
 */
#include "engine/core/scene_manager.h"

#include <filesystem>

#include "engine/core/world.h"
#include "engine/data/scene_loader.h"
#include "engine/log/log.h"

namespace qm {

SceneManager::SceneManager(World& world) : world_(world) {}

std::string SceneManager::resolve(const std::string& pathOrName) const {
    int index = world_.project().sceneIndexOf(pathOrName);
    if (index >= 0) return world_.project().scenes[index];
    // Text that is not in the build list is taken as a path, so a mistyped name shows up only when
    // loadSceneNow() looks for the file.
    return pathOrName;
}

std::string SceneManager::resolve(int buildIndex) const {
    const auto& scenes = world_.project().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) return "";
    return scenes[buildIndex];
}

void SceneManager::unloadCurrent() { world_.unloadSceneObjects(); }

bool SceneManager::loadSceneNow(int buildIndex) {
    std::string path = resolve(buildIndex);
    if (path.empty()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    return loadSceneNow(path);
}

bool SceneManager::loadSceneNow(const std::string& pathOrName) {
    std::string path = resolve(pathOrName);
    std::filesystem::path file = world_.contentPath(path);
    // Checked before anything is unloaded, so a wrong path leaves the current scene running.
    if (!std::filesystem::exists(file)) {
        Log::error("Scene '" + pathOrName + "' not found (" + file.string() + ")");
        return false;
    }
    lastProblems_.clear();
    unloadCurrent();
    SceneInfo info;
    info.handle = nextHandle_++;
    info.path = path;
    info.name = std::filesystem::path(path).stem().string();
    info.buildIndex = world_.project().sceneIndexOf(path);
    int previous = world_.creationScene();
    // Set before loading so that the roots the loader creates get this handle from createObject().
    // It stays set afterwards, so roots spawned later in play belong to this scene too.
    world_.setCreationScene(info.handle);
    SceneLoader loader(world_, lastProblems_);
    loader.loadScene(file);
    active_ = info;
    lastProblems_.log();
    // Iterates over a copy, because a listener may add or remove listeners, itself included.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(active_);
    (void)previous;
    // A file that holds no scene at all fails even where problems are tolerated.
    return !loader.unusable() && !(strict_ && !lastProblems_.empty());
}

void SceneManager::loadScene(const std::string& pathOrName) { pendingLoads_.push_back(resolve(pathOrName)); }

void SceneManager::loadScene(int buildIndex) {
    std::string path = resolve(buildIndex);
    if (path.empty()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingLoads_.push_back(path);
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(const std::string& pathOrName) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->path = resolve(pathOrName);
    asyncLoads_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    std::string path = resolve(buildIndex);
    if (path.empty()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        auto op = std::make_shared<SceneLoadOperation>();
        // This operation is not queued, so process() will not advance it; it is handed back
        // finished, or a caller waiting for isDone() would wait forever.
        op->done_ = true;
        op->progress_ = 1.0f;
        return op;
    }
    return loadSceneAsync(path);
}

int SceneManager::addSceneLoadedListener(std::function<void(const SceneInfo&)> listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void SceneManager::removeSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void SceneManager::process() {
    if (!pendingLoads_.empty()) {
        std::string path = pendingLoads_.back();  // the last request wins
        pendingLoads_.clear();
        loadSceneNow(path);
    }
    // Asynchronous loads advance one stage per frame so progress is visible.
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        SceneLoadOperation& op = **it;
        // With activation allowed, the first pass shows 0.5, the second 0.9, and the third loads
        // the scene and drops the operation from the queue.
        if (op.stage == 0) {
            op.stage = 1;
            op.progress_ = 0.5f;
        } else if (op.stage == 1) {
            op.progress_ = 0.9f;
            if (op.allowSceneActivation) op.stage = 2;
        } else {
            loadSceneNow(op.path);
            op.progress_ = 1.0f;
            op.done_ = true;
            it = asyncLoads_.erase(it);
            continue;
        }
        ++it;
    }
}

}  // namespace qm
