/*
 * Builds game objects from scene and prefab JSON in two passes. The first creates objects and
 * components and notes each component's JSON in the pending list of its scope; the second,
 * readPendingFields, reads the fields once the scope's objects exist, so a reference may name an
 * object that comes later in the file. Each prefab instance gets a scope of its own, finished
 * before the instance's overrides are applied. Bad parts are reported and skipped, while unusable_
 * marks a load that gave no usable result. The object count, the stack of open prefabs and the
 * prefab cache are shared by the nested calls.
 */
#include "engine/data/scene_loader.h"

#include <cmath>
#include <set>

#include "engine/core/world.h"
#include "engine/data/component_registry.h"
#include "engine/data/data_limits.h"
#include "engine/data/json_document.h"
#include "engine/data/json_field_reader.h"
#include "engine/data/json_numbers.h"

namespace qm {

// A component whose fields are still to be read.
struct SceneLoader::Pending {
    Component* component;
    // Points into the parsed scene or a cached prefab, which must stay alive and unchanged until
    // readPendingFields has run.
    const nlohmann::json* node;
    std::string path;
};

// The objects that references in one file can reach. Two instances of the same prefab have
// separate scopes, so each one's references lead to its own objects.
struct SceneLoader::Scope {
    std::string file;
    std::vector<GameObject*> roots;
    std::vector<Pending> pending;
};

namespace {

// Includes "components", "children" and "prefab", which are handled by the build methods, so that
// applyObjectProperties does not report them as unknown.
const std::set<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active", "position",
                                           "rotation", "scale", "components", "children", "prefab"};

bool readNumbers(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    return jsonToFloats(j, out, minCount, maxCount);
}

// The test is written as a negated <= so that NaN, which fails every comparison, is refused too.
bool withinWorld(const float* v) {
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(v[i]) <= DataLimits::kMaxCoordinate)) return false;
    return true;
}

// Splits off the root's name and lets the transform find the rest: "/Player/Arm/Hand" looks for
// the root "Player" and then "Arm/Hand" below it; the leading slash is optional. If several roots
// share the name, the search goes on to the next one when the rest is not found.
GameObject* findInScope(const std::vector<GameObject*>& roots, const std::string& path) {
    std::string_view p = path;
    if (!p.empty() && p.front() == '/') p.remove_prefix(1);
    std::size_t slash = p.find('/');
    std::string_view rootName = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    for (GameObject* root : roots) {
        if (root->name() != rootName) continue;
        Transform* t = rest.empty() ? &root->transform() : root->transform().find(rest);
        if (t) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

SceneLoader::SceneLoader(World& world, DataProblems& problems) : world_(world), problems_(problems) {}
SceneLoader::~SceneLoader() = default;

std::string SceneLoader::labelOf(const std::filesystem::path& file) const {
    // Files inside the content folder are named as "content/..." so messages stay short.
    std::error_code ec;
    auto rel = std::filesystem::relative(file, world_.contentDir(), ec);
    // A relative path starting with ".." leads out of the content folder, so such a file keeps its
    // full path. With position 0, rfind tests only the start of the text.
    if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return (std::filesystem::path("content") / rel).string();
    return file.string();
}

std::vector<GameObject*> SceneLoader::loadScene(const std::filesystem::path& file) {
    nlohmann::json j;
    std::string label = labelOf(file);
    if (!readJsonFile(file, j, problems_, label)) {
        // Set here because loadSceneJson, which otherwise sets and clears the flag, is not
        // reached.
        unusable_ = true;
        return {};
    }
    // The pending entries point into `j`, which lives until this call has read them.
    return loadSceneJson(j, label);
}

std::vector<GameObject*> SceneLoader::loadSceneJson(const nlohmann::json& j, const std::string& label) {
    unusable_ = false;
    objectsBuilt_ = 0;
    if (!j.is_object()) {
        problems_.add(label, "", "expected an object with \"objects\"");
        unusable_ = true;
        return {};
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "name") problems_.add(label, "/" + it.key(), "unknown key");
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) {
        problems_.add(label, "/objects", "expected a list of objects");
        unusable_ = true;
        return {};
    }
    // Lives to the end of the function, so the batch also spans the reading of the pending fields.
    World::CreationBatch batch(world_);
    Scope scope{label, {}, {}};
    for (std::size_t i = 0; i < objects->size(); ++i) {
        GameObject* go = buildObject((*objects)[i], "/objects/" + std::to_string(i), nullptr, scope);
        // An object that could not be built is left out of the roots, while the reported paths
        // keep counting by position in the file.
        if (go) scope.roots.push_back(go);
    }
    readPendingFields(scope);
    return scope.roots;
}

GameObject* SceneLoader::loadPrefab(const std::filesystem::path& file, Transform* parent) {
    // The path is wrapped as an instance with no overrides, so it goes through the same cache,
    // nesting and self-containment checks as a prefab named in a scene.
    nlohmann::json j = {{"prefab", file.string()}};
    unusable_ = false;
    objectsBuilt_ = 0;
    World::CreationBatch batch(world_);
    Scope scope{labelOf(file), {}, {}};
    GameObject* go = buildPrefabInstance(j, "", parent, scope);
    readPendingFields(scope);
    if (!go) unusable_ = true;
    return go;
}

GameObject* SceneLoader::loadPrefabJson(const nlohmann::json& prefab, const std::string& label, Transform* parent) {
    unusable_ = false;
    objectsBuilt_ = 0;
    // The contents are built directly as the root object, so a "prefab" key here would make it an
    // instance of something else, which buildPrefabInstance refuses for prefab files as well.
    if (!prefab.is_object() || prefab.contains("prefab")) {
        problems_.add(label, prefab.is_object() ? "/prefab" : "",
                      "a prefab file must describe an object, not another prefab");
        unusable_ = true;
        return nullptr;
    }
    World::CreationBatch batch(world_);
    Scope scope{label, {}, {}};
    GameObject* root = buildObject(prefab, "", parent, scope);
    if (!root) {
        unusable_ = true;
        return nullptr;
    }
    scope.roots.push_back(root);
    readPendingFields(scope);
    return root;
}

GameObject* SceneLoader::buildObject(const nlohmann::json& j, const std::string& path, Transform* parent,
                                     Scope& scope) {
    if (!j.is_object()) {
        problems_.add(scope.file, path, "expected an object");
        return nullptr;
    }
    // An instance is not counted here: buildPrefabInstance calls back with the prefab's contents,
    // and the root is counted then. Counting in both places would use up the limit twice as fast.
    if (j.contains("prefab")) return buildPrefabInstance(j, path, parent, scope);
    // A refused object takes its whole subtree with it, since its children are not visited.
    if (!countObject(path, scope)) return nullptr;
    GameObject& go = world_.createObject("GameObject", parent);
    applyObjectProperties(go, j, path, scope);
    if (auto it = j.find("components"); it != j.end()) buildComponents(go, *it, path + "/components", scope, false);
    if (auto it = j.find("children"); it != j.end()) buildChildren(go, *it, path + "/children", scope);
    return &go;
}

bool SceneLoader::countObject(const std::string& path, Scope& scope) {
    // The limit is reported once per load. The call that finds the counter at the limit adds the
    // message and moves it one past; later calls no longer match this test and are refused
    // silently.
    if (objectsBuilt_ == DataLimits::kMaxObjectsPerLoad)
        problems_.add(scope.file, path, "more than " + std::to_string(DataLimits::kMaxObjectsPerLoad) +
                                            " objects (prefab instances included); the rest is left out");
    if (objectsBuilt_ >= DataLimits::kMaxObjectsPerLoad) {
        objectsBuilt_ = DataLimits::kMaxObjectsPerLoad + 1;
        return false;
    }
    ++objectsBuilt_;
    return true;
}

const nlohmann::json* SceneLoader::prefabJson(const std::string& relative, const std::string& path, Scope& scope,
                                              std::string& label) {
    std::filesystem::path file = world_.contentPath(relative);
    label = labelOf(file);
    auto it = prefabCache_.find(file.string());
    // The cache holds each document by pointer, so the address returned here stays valid as
    // further prefabs are added, which the pending entries rely on.
    if (it != prefabCache_.end()) return it->second.get();
    auto parsed = std::make_unique<nlohmann::json>();
    // Read problems are gathered apart so they can be reported where the prefab is named: the
    // place is the instance's path, such as "/objects/3/prefab", and the message starts with the
    // prefab's label. A failed read is not cached, so each instance that names the file reports
    // it.
    DataProblems local;
    if (!readJsonFile(file, *parsed, local, label)) {
        for (const auto& p : local.all())
            problems_.add(scope.file, path + "/prefab", label + ": " + (p.path.empty() ? "" : p.path + ": ") + p.message);
        return nullptr;
    }
    const nlohmann::json* result = parsed.get();
    prefabCache_[file.string()] = std::move(parsed);
    return result;
}

GameObject* SceneLoader::buildPrefabInstance(const nlohmann::json& j, const std::string& path, Transform* parent,
                                             Scope& scope) {
    const nlohmann::json& ref = *j.find("prefab");
    if (!ref.is_string()) {
        problems_.add(scope.file, path + "/prefab", "expected a prefab file path");
        return nullptr;
    }
    std::string relative = ref.get<std::string>();
    // Bounds the recursion through buildObject, which comes back here for instances among a
    // prefab's children.
    if (static_cast<int>(prefabStack_.size()) >= DataLimits::kMaxPrefabNesting) {
        problems_.add(scope.file, path + "/prefab",
                      "prefab instances nested deeper than " + std::to_string(DataLimits::kMaxPrefabNesting) + " levels");
        return nullptr;
    }
    // Only prefabs still being built are on the stack, so two instances side by side are allowed;
    // only one inside itself is refused.
    for (const auto& open : prefabStack_)
        if (open == relative) {
            problems_.add(scope.file, path + "/prefab", "prefab '" + relative + "' contains itself");
            return nullptr;
        }
    std::string label;
    const nlohmann::json* prefab = prefabJson(relative, path, scope, label);
    if (!prefab) return nullptr;
    // contains() is false for anything but an object, so a prefab file holding, say, a list passes
    // this test and is reported by buildObject below.
    if (prefab->contains("prefab")) {
        problems_.add(label, "/prefab", "a prefab file must describe an object, not another prefab");
        return nullptr;
    }

    // Paths inside the prefab start again from "" because they are reported against the prefab's
    // own file.
    Scope inner{label, {}, {}};
    prefabStack_.push_back(relative);
    GameObject* root = buildObject(*prefab, "", parent, inner);
    if (root) {
        inner.roots.push_back(root);
        // Read before the instance's keys are applied, so the prefab's references are looked up by
        // the names in its own file, even if the instance renames the root, and the overrides read
        // later win.
        readPendingFields(inner);
    }
    // Popped before the null check, so a root that was refused does not leave the prefab marked as
    // open.
    prefabStack_.pop_back();
    if (!root) return nullptr;

    // The instance's own keys override the prefab's.
    applyObjectProperties(*root, j, path, scope);
    // Passing true makes an entry change the component of that type if the object has one. Its
    // fields wait in the outer scope, so their references are resolved among the objects of the
    // file that places the instance.
    if (auto it = j.find("components"); it != j.end()) buildComponents(*root, *it, path + "/components", scope, true);
    if (auto it = j.find("children"); it != j.end()) buildChildren(*root, *it, path + "/children", scope);
    return root;
}

void SceneLoader::applyObjectProperties(GameObject& go, const nlohmann::json& j, const std::string& path,
                                        Scope& scope) {
    const ProjectSettings& project = world_.project();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        const std::string p = path + "/" + key;
        if (key == "prefab") {
            // Read by buildObject: which prefab this instance is.
        } else if (!kObjectKeys.count(key)) {
            problems_.add(scope.file, p, "unknown key");
        } else if (key == "name") {
            if (v.is_string())
                go.setName(v.get<std::string>());
            else
                problems_.add(scope.file, p, "expected a string");
        } else if (key == "tag") {
            if (!v.is_string()) {
                problems_.add(scope.file, p, "expected a string");
            } else {
                if (!project.hasTag(v.get<std::string>()))
                    problems_.add(scope.file, p, "unknown tag '" + v.get<std::string>() + "'");
                // An unknown tag is reported but still set.
                go.setTag(v.get<std::string>());
            }
        } else if (key == "layer") {
            int layer = 0;
            std::string error;
            if (readLayerJson(v, project, layer, error))
                go.setLayer(layer);
            else
                problems_.add(scope.file, p, error);
        } else if (key == "active") {
            if (v.is_boolean())
                go.setActive(v.get<bool>());
            else
                problems_.add(scope.file, p, "expected true or false");
        } else if (key == "position") {
            // With two numbers z becomes 0: [3, 4] gives (3, 4, 0), also on a prefab instance,
            // whose former z is not kept.
            float f[3] = {0, 0, 0};
            if (!readNumbers(v, f, 2, 3))
                problems_.add(scope.file, p, "expected [x, y] or [x, y, z]");
            else if (!withinWorld(f))
                problems_.add(scope.file, p, "position beyond the world's range of +-1000000");
            else
                go.transform().setLocalPosition({f[0], f[1], f[2]});
        } else if (key == "rotation") {
            float f[3] = {0, 0, 0};
            // A plain number turns about z alone, so 90 is the same as [0, 0, 90].
            if (jsonToFloat(v, f[2]))
                go.transform().setLocalRotation(Quat::euler(0, 0, f[2]));
            else if (readNumbers(v, f, 3, 3))
                go.transform().setLocalRotation(Quat::euler(f[0], f[1], f[2]));
            else
                problems_.add(scope.file, p, "expected Euler degrees [x, y, z] or a turn about z");
        } else if (key == "scale") {
            // Starts at 1 so that a missing z leaves depth unscaled: [2, 3] gives (2, 3, 1), while
            // the plain number 2 scales all three axes.
            float f[3] = {1, 1, 1};
            if (jsonToFloat(v, f[0])) {
                go.transform().setLocalScale({f[0], f[0], f[0]});
            } else if (readNumbers(v, f, 2, 3)) {
                go.transform().setLocalScale({f[0], f[1], f[2]});
            } else {
                problems_.add(scope.file, p, "expected [x, y] or [x, y, z]");
            }
        }
    }
}

void SceneLoader::buildComponents(GameObject& go, const nlohmann::json& list, const std::string& path, Scope& scope,
                                  bool overrideExisting) {
    if (!list.is_array()) {
        problems_.add(scope.file, path, "expected a list of components");
        return;
    }
    const ComponentRegistry* registry = world_.registry();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& c = list[i];
        const std::string cpath = path + "/" + std::to_string(i);
        if (!c.is_object()) {
            problems_.add(scope.file, cpath, "expected a component object");
            continue;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            problems_.add(scope.file, cpath + "/type", "expected a component type name");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        // Without overriding, each entry adds a component, so an object may be given two of one
        // type.
        Component* component = overrideExisting ? go.getComponentByTypeName(typeName) : nullptr;
        if (!component) {
            // Without a registry no component can be made, and each type is reported as unknown.
            std::unique_ptr<Component> made = registry ? registry->create(typeName) : nullptr;
            if (!made) {
                problems_.add(scope.file, cpath + "/type", "unknown component type '" + typeName + "'");
                continue;
            }
            component = &go.addComponent(std::move(made));
        }
        if (auto e = c.find("enabled"); e != c.end()) {
            if (e->is_boolean())
                component->setEnabled(e->get<bool>());
            else
                problems_.add(scope.file, cpath + "/enabled", "expected true or false");
        }
        // The fields must wait, since objects they refer to may not have been built yet.
        scope.pending.push_back({component, &c, cpath});
    }
}

// The new children are reached through their parent, so the returned pointers are not needed. They
// do not become roots of the scope, and references name them by their path from a root.
void SceneLoader::buildChildren(GameObject& go, const nlohmann::json& list, const std::string& path, Scope& scope) {
    if (!list.is_array()) {
        problems_.add(scope.file, path, "expected a list of objects");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
        buildObject(list[i], path + "/" + std::to_string(i), &go.transform(), scope);
}

void SceneLoader::readPendingFields(Scope& scope) {
    // Holds the scope by reference, which is enough because the readers that use it do not outlive
    // this call.
    auto resolver = [&scope](const nlohmann::json& v, const RefTypeInfo& info, RefBase& out, std::string& error) {
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
            error = "expected a reference {\"ref\": \"Path/To/Object\"}";
            return false;
        }
        const std::string path = v["ref"].get<std::string>();
        GameObject* go = findInScope(scope.roots, path);
        if (!go) {
            error = "dangling reference '" + path + "'";
            return false;
        }
        Object* target = nullptr;
        // With "component" the named type is looked up on the object; without it, the field's own
        // type decides what to take from the object.
        if (auto c = v.find("component"); c != v.end()) {
            if (!c->is_string()) {
                error = "\"component\" must be a type name";
                return false;
            }
            target = go->getComponentByTypeName(c->get<std::string>());
            if (!target) {
                error = "'" + path + "' has no component " + c->get<std::string>();
                return false;
            }
        } else {
            target = info.fromGameObject(*go);
        }
        // Also applies to a component named in the JSON, so a field is not given an object of a
        // type it cannot hold.
        if (!target || !info.accepts(target)) {
            error = "'" + path + "' has no " + info.typeName;
            return false;
        }
        out.reset(target);
        return true;
    };
    // The list is taken out of the scope first, so entries are read once even if this is called
    // again.
    std::vector<Pending> pending;
    pending.swap(scope.pending);
    // Entries are read in the order they were recorded. When two of them name the same component,
    // the later one wins for the fields both contain.
    for (const Pending& p : pending) {
        JsonFieldReader reader(*p.node, scope.file, p.path, problems_, world_.project(), resolver);
        p.component->visitFields(reader);
        // These two keys were already used by buildComponents and are not fields, so they must not
        // be reported.
        reader.reportUnknownKeys({"type", "enabled"});
    }
}

}  // namespace qm
