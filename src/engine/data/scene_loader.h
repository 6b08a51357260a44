#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/data_problems.h"

namespace qm {

class Component;
class GameObject;
class Transform;
class World;

// Builds scene objects from scene and prefab files.
//
// A scene file is {"objects": [object, ...]}; a prefab file is one object. An object:
//   {"name", "tag", "layer" (number or name), "active", "position", "rotation" (Euler
//    degrees, z then x then y), "scale", "components": [{"type": "...", "enabled", field...}],
//    "children": [object, ...]}
// or a prefab instance {"prefab": "prefabs/x.json", ...}: the prefab's tree with the given
// name, pose and flags; its "components" entries override fields of the prefab root's
// component of the same type (or add one) and its "children" are added under the root.
// Handles: {"ref": "Root/Child"} or {"ref": "Root/Child", "component": "TypeName"}; paths
// start at a root of the same file (for a prefab: the prefab's own root).
class SceneLoader {
public:
    SceneLoader(World& world, DataProblems& problems);
    ~SceneLoader();

    // Creates every object of the file in the world; returns the new roots. Lifecycle
    // calls (awake, onEnable) run once the whole file is built.
    std::vector<GameObject*> loadScene(const std::filesystem::path& file);
    std::vector<GameObject*> loadSceneJson(const nlohmann::json& scene, const std::string& fileLabel);
    // Creates the object tree of a prefab file, under `parent` when given.
    GameObject* loadPrefab(const std::filesystem::path& file, Transform* parent = nullptr);
    // The same for the parsed contents of a prefab file named `label`.
    GameObject* loadPrefabJson(const nlohmann::json& prefab, const std::string& label, Transform* parent = nullptr);

    // True when the last load found no usable scene or prefab at all (unreadable or
    // malformed file, not an object): a failure even where problems are tolerated.
    bool unusable() const { return unusable_; }

private:
    struct Scope;
    struct Pending;

    GameObject* buildObject(const nlohmann::json& j, const std::string& path, Transform* parent, Scope& scope);
    GameObject* buildPrefabInstance(const nlohmann::json& j, const std::string& path, Transform* parent, Scope& scope);
    void applyObjectProperties(GameObject& go, const nlohmann::json& j, const std::string& path, Scope& scope);
    void buildComponents(GameObject& go, const nlohmann::json& list, const std::string& path, Scope& scope,
                         bool overrideExisting);
    void buildChildren(GameObject& go, const nlohmann::json& list, const std::string& path, Scope& scope);
    void readPendingFields(Scope& scope);
    const nlohmann::json* prefabJson(const std::string& relative, const std::string& path, Scope& scope,
                                     std::string& label);
    std::string labelOf(const std::filesystem::path& file) const;
    // Counts one more object of this load; false (reported once) past the object limit.
    bool countObject(const std::string& path, Scope& scope);

    World& world_;
    DataProblems& problems_;
    std::map<std::string, std::unique_ptr<nlohmann::json>> prefabCache_;
    std::vector<std::string> prefabStack_;  // guards against a prefab containing itself
    std::size_t objectsBuilt_ = 0;
    bool unusable_ = false;
};

}  // namespace qm
