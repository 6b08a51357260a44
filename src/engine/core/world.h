#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/project_settings.h"
#include "engine/routine/routine_scheduler.h"

namespace qm {

class ComponentRegistry;
class SceneManager;
class SettingsStore;

namespace detail {
// A small number per system type, handed out on first use, so that World::system<T>()
// is one index instead of a scan.
int nextSystemSlot();
template <class T>
int systemSlot() {
    static const int slot = nextSystemSlot();
    return slot;
}
}  // namespace detail

// Callbacks kept by id. Those added while the list runs wait for the next run; those
// removed while it runs are not called.
class CallbackList {
public:
    int add(std::function<void()> fn);
    void remove(int id);
    void run();

private:
    std::vector<std::pair<int, std::function<void()>>> items_;
    std::vector<std::pair<int, std::function<void()>>> added_;
    int nextId_ = 1;
    bool running_ = false;
    bool removed_ = false;
};

struct WorldOptions {
    ProjectSettings project = ProjectSettings::defaults();
    const ComponentRegistry* registry = nullptr;  // needed for instantiate and scene files
    std::filesystem::path contentDir;             // empty: the build's content folder
    SettingsStore* settings = nullptr;            // not owned; flushed at the end of every frame
    bool runLifecycle = true;                     // false: build objects without calling components (checks)
};

// Owns every scene object of a running game and drives the frame:
//   frame begin (events, input) -> physics steps -> update -> routines -> late update ->
//   render -> GUI -> end-of-frame routines -> deferred destruction -> scene loads.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects ---
    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delaySeconds` of game time later).
    void destroy(Object& object, float delaySeconds = 0.0f);
    void destroy(const RefBase& object, float delaySeconds = 0.0f);
    // Deep copy of an object tree with its components. References inside the copied tree
    // point at the copies; references outside keep pointing where they did.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    void dontDestroyOnLoad(GameObject& object);

    // Active object by path from a root, "Player/Sprite"; inactive ones with the flag.
    GameObject* find(std::string_view path, bool includeInactive = false) const;
    // First object with this name anywhere in the hierarchy (roots in order, each tree
    // depth first); inactive ones only with the flag.
    GameObject* findByName(std::string_view name, bool includeInactive = false) const;
    const std::vector<GameObject*>& rootObjects() const;
    std::size_t objectCount() const { return objects_.size(); }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Every live component in (order, creation sequence) order.
    const std::vector<Component*>& components() const;
    // The live components whose dynamic type is exactly `type`, in the same order: what
    // the find-by-type functions use for a final component class, so they do not walk
    // the whole scene.
    const std::vector<Component*>& componentsOfExactType(const std::type_info& type) const;

    // Objects created while a batch is open get awake and onEnable together when the
    // outermost batch closes, so that start and cross-references see a complete tree.
    class CreationBatch {
    public:
        explicit CreationBatch(World& world);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        World& world_;
    };

    // --- the frame ---
    // One frame fed with `realDeltaSeconds` of real time.
    void runFrame(double realDeltaSeconds);
    // onGui of every active component; the GUI layer calls it while it draws.
    void runGuiPhase();
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Called after every physics step (after its routines); the trace writer uses it.
    int addPhysicsStepListener(std::function<void()> listener);
    void removePhysicsStepListener(int id);
    // Called at the very start of every frame, before input sampling.
    int addFrameStartListener(std::function<void()> listener);
    void removeFrameStartListener(int id);

    // --- subsystems ---
    // The world holds one system of each type; system<T>() finds it by its exact type.
    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        const auto slot = static_cast<std::size_t>(detail::systemSlot<T>());
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        if (!systemSlots_[slot]) systemSlots_[slot] = &ref;
        ref.attached(*this);
        return ref;
    }
    template <class T>
    T* system() const {
        const auto slot = static_cast<std::size_t>(detail::systemSlot<T>());
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    RoutineScheduler& routines() { return routines_; }

    // --- configuration ---
    const ProjectSettings& project() const { return options_.project; }
    ProjectSettings& project() { return options_.project; }
    const ComponentRegistry* registry() const { return options_.registry; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    std::filesystem::path contentPath(const std::string& relative) const;
    SettingsStore* settings() const { return options_.settings; }
    void setSettings(SettingsStore* settings) { options_.settings = settings; }
    SceneManager& scenes() { return *scenes_; }

    // --- used by objects, transforms and the physics layer ---
    void setActive(GameObject& object, bool active);
    void setComponentEnabled(Component& component, bool enabled);
    void componentAdded(Component& component);
    void transformReparented(Transform& transform, Transform* oldParent);
    // Bumped whenever any transform changes parent, so that what depends on ancestry
    // (a collider's rigid body) is looked up again only then.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void queueMoved(Transform& transform, int channel);
    // Transforms moved since the last call (each once), for bounds refresh: the physics
    // channel's, or those of `channel` (Transform::kRenderWatch). The forms taking `out`
    // swap them into it (cleared first), so buffers are reused.
    std::vector<Ref<Transform>> takeMovedTransforms();
    void takeMovedTransforms(std::vector<Ref<Transform>>& out);
    void takeMovedTransforms(int channel, std::vector<Ref<Transform>>& out);
    // Destroys at once every object not marked to survive scene loads.
    void unloadSceneObjects();
    // Objects created from now on belong to this scene handle.
    void setCreationScene(int handle) { creationScene_ = handle; }
    int creationScene() const { return creationScene_; }

private:
    struct TimedDestroy {
        RefBase target;
        double due;
    };

    // The components whose class overrides one per-frame hook, in (order, creation
    // sequence) order once sorted.
    struct PhaseList {
        std::vector<Component*> items;
        bool sorted = true;
        int iterating = 0;
    };
    static constexpr int kPhaseCount = 4;

    void runPhysicsStep();
    template <class Hook>
    void runPhase(int phase, Hook hook);
    void flushStarts();
    void sortComponents() const;
    void syncComponent(Component& c);
    void syncTree(GameObject& root);
    void refreshActiveInHierarchy(GameObject& root, bool parentActive);
    void collectTree(GameObject& root, std::vector<GameObject*>& out) const;
    void closeBatch();
    // Roots keep their order; a removed one leaves a hole until enough have piled up, so
    // destroying an object costs the same in a small scene and a large one.
    void addRoot(GameObject& go);
    void removeRoot(GameObject& go);
    void compactRoots() const;
    void removeComponentEntry(Component& c);
    void processDestruction();
    void destroyNow(const std::vector<Object*>& targets);
    void markTree(GameObject& root, std::vector<GameObject*>& out);
    GameObject& cloneTree(const GameObject& original, Transform* parent,
                          std::vector<std::pair<const Component*, Component*>>& pairs,
                          std::unordered_map<const Object*, Object*>& remap);
    void copyFields(const std::vector<std::pair<const Component*, Component*>>& pairs,
                    const std::unordered_map<const Object*, Object*>& remap);

    WorldOptions options_;
    std::filesystem::path contentDir_;
    Time time_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemSlots_;  // by detail::systemSlot

    std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<GameObject*> roots_;  // null where a root was removed
    mutable std::size_t rootHoles_ = 0;
    mutable std::vector<Component*> components_;
    struct TypeList {
        std::vector<Component*> items;
        bool sorted = true;
    };
    mutable std::unordered_map<std::type_index, TypeList> byType_;
    mutable bool componentsSorted_ = true;
    PhaseList phases_[kPhaseCount];
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batch_;
    int batchDepth_ = 0;
    std::vector<RefBase> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Ref<Transform>> moved_[Transform::kWatchChannels];
    std::vector<GameObject*> treeScratch_;  // syncTree's list, kept for its capacity
    std::uint64_t nextSequence_ = 1;
    std::uint64_t hierarchyVersion_ = 0;
    int creationScene_ = 0;
    CallbackList stepListeners_;
    CallbackList frameStartListeners_;
    bool shuttingDown_ = false;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        for (Component* c : componentsOfExactType(typeid(T)))
            if (includeInactive || c->isActiveAndEnabled()) return static_cast<T*>(c);
    } else {
        for (Component* c : components())
            if (auto* t = dynamic_cast<T*>(c))
                if (includeInactive || c->isActiveAndEnabled()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
        for (Component* c : componentsOfExactType(typeid(T)))
            if (includeInactive || c->isActiveAndEnabled()) out.push_back(static_cast<T*>(c));
    } else {
        for (Component* c : components())
            if (auto* t = dynamic_cast<T*>(c))
                if (includeInactive || c->isActiveAndEnabled()) out.push_back(t);
    }
    return out;
}

}  // namespace qm
