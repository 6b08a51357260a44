#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/data_problems.h"

namespace qm {

class World;

struct SceneInfo {
    int handle = 0;
    std::string name;
    std::string path;  // relative to the content folder
    int buildIndex = -1;
};

// Progress of an asynchronous scene load, reported across frames.
class SceneLoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false the load stops at 0.9 and waits.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string path;
    int stage = 0;
    float progress_ = 0.0f;
    bool done_ = false;
};

// Scenes by build index (0 menu, 1 game, 2 tutorial) or path. Loading a scene replaces
// every object except those marked to survive loads.
class SceneManager {
public:
    static constexpr int kDontDestroyOnLoadHandle = -1;

    explicit SceneManager(World& world);

    // Loads at once; false when the file could not be read. Problems are logged (and kept).
    bool loadSceneNow(const std::string& pathOrName);
    bool loadSceneNow(int buildIndex);
    // Loads at the end of the current frame.
    void loadScene(const std::string& pathOrName);
    void loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& pathOrName);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);

    const SceneInfo& activeScene() const { return active_; }
    const DataProblems& lastProblems() const { return lastProblems_; }
    // Strict loading refuses a scene with any problem (tests and the checker).
    void setStrict(bool strict) { strict_ = strict; }
    int addSceneLoadedListener(std::function<void(const SceneInfo&)> listener);
    void removeSceneLoadedListener(int id);

    // Resolves a build index, a scene name from the build list or a path.
    std::string resolve(const std::string& pathOrName) const;
    std::string resolve(int buildIndex) const;

    // Called by the world at the end of every frame.
    void process();

private:
    void unloadCurrent();

    World& world_;
    SceneInfo active_;
    int nextHandle_ = 1;
    bool strict_ = false;
    DataProblems lastProblems_;
    std::vector<std::string> pendingLoads_;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace qm
