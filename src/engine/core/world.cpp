/*
 * Keeps the objects and components of one game world and drives them through its frames.
 * runFrame() sets the pace: clocks, physics steps, updates, rendering and gui, and only then
 * queued destructions and scene loads. New components go through componentAdded() into
 * syncComponent(), which decides on awake, enable and disable; start() waits for flushStarts().
 * Objects and components carry their own index in the world's lists so that they can be taken out
 * without a search, and code that moves an entry must write its new index back. Sorting is put off
 * until a list is read.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/scene_manager.h"
#include "engine/data/component_copier.h"
#include "engine/data/component_registry.h"
#include "engine/log/log.h"
#include "engine/settings/settings_store.h"

namespace qm {

namespace {
// The step length as the decimal it was written as (0.02, not 0.0199999996), so that step n
// happens at n x 0.02 exactly as far as a float can tell.
double decimalSeconds(float seconds) {
    char buffer[32];
    // Without a format, to_chars writes the shortest decimal that reads back as the same float,
    // and strtod then gives the double nearest to that text. The range stops one byte short to
    // leave room for the terminator.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, seconds);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

bool runsBefore(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
    // Sequence numbers come from one rising counter, so components of equal order run in the order
    // they were added.
    return a->creationSequence() < b->creationSequence();
}

// Entry i must match PhaseIndex value i, because componentAdded() uses the same i to test the bit
// and to choose the list.
constexpr unsigned kPhaseBits[] = {kPhysicsStepPhase, kUpdatePhase, kLateUpdatePhase, kGuiPhase};
enum PhaseIndex { kStepList = 0, kUpdateList = 1, kLateUpdateList = 2, kGuiList = 3 };
}  // namespace

namespace detail {
int nextSystemSlot() {
    static std::atomic<int> next{0};
    return next++;
}
}  // namespace detail

// --- callback lists ---------------------------------------------------------------------

int CallbackList::add(std::function<void()> fn) {
    (running_ ? added_ : items_).emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void CallbackList::remove(int id) {
    // An entry still waiting in added_ has not been called, so it can be erased outright even
    // during a run.
    std::erase_if(added_, [id](const auto& p) { return p.first == id; });
    if (!running_) {
        std::erase_if(items_, [id](const auto& p) { return p.first == id; });
        return;
    }
    for (auto& item : items_)
        if (item.first == id) {
            item.first = 0;  // kept alive until the run ends: it may be the one running
            removed_ = true;
        }
}

void CallbackList::run() {
    // A listener that triggers the same list again gets no nested run.
    if (running_) return;
    running_ = true;
    // The size of items_ stays fixed here: additions wait in added_ and removals only zero the id.
    // A listener removed before its turn is therefore skipped in this same run.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first != 0) items_[i].second();
    running_ = false;
    if (removed_) {
        std::erase_if(items_, [](const auto& p) { return p.first == 0; });
        removed_ = false;
    }
    if (!added_.empty()) {
        for (auto& item : added_) items_.push_back(std::move(item));
        added_.clear();
    }
}

World::World(WorldOptions options) : options_(std::move(options)), routines_(time_) {
    contentDir_ = options_.contentDir.empty() ? std::filesystem::path(QM_CONTENT_DIR) : options_.contentDir;
    time_.fixedDeltaTime_ = options_.project.fixedTimestep;
    time_.maximumDeltaTime_ = options_.project.maximumDeltaTime;
    scenes_ = std::make_unique<SceneManager>(*this);
}

World::~World() {
    shuttingDown_ = true;
    compactRoots();
    // A copy, because destroyNow() blanks entries of roots_ as it goes.
    std::vector<Object*> roots(roots_.begin(), roots_.end());
    destroyNow(roots);
    routines_.stopAll();
    // Objects are freed before the systems, so the systems still exist while the last components
    // are destroyed.
    objects_.clear();
    systems_.clear();
}

std::filesystem::path World::contentPath(const std::string& relative) const {
    std::filesystem::path p(relative);
    if (p.is_absolute()) return p;
    return contentDir_ / p;
}

// --- objects ----------------------------------------------------------------------

GameObject& World::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& go = *owned;
    go.worldSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    go.scene_ = parent ? parent->gameObject().sceneHandle() : creationScene_;
    go.transform_->sequence_ = nextSequence_++;
    if (parent) {
        // Linked by hand instead of through setParent(), which would compute poses and report a
        // reparenting. The new transform starts out stale, which fits beneath any parent, stale or
        // not.
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        addRoot(go);
        go.activeInHierarchy_ = true;
    }
    return go;
}

void World::addRoot(GameObject& go) {
    go.rootSlot_ = static_cast<int>(roots_.size());
    roots_.push_back(&go);
}

void World::removeRoot(GameObject& go) {
    if (go.rootSlot_ < 0) return;
    // The place is blanked, not erased, so the other roots keep their rootSlot_ and loops over
    // roots_ have to skip null.
    roots_[static_cast<std::size_t>(go.rootSlot_)] = nullptr;
    go.rootSlot_ = -1;
    ++rootHoles_;
    // Compacting waits for more than 64 holes that also make up more than half of the list: 65
    // holes in 129 places trigger it, 65 in 130 do not. The cost is thus spread over many
    // removals.
    if (rootHoles_ > 64 && rootHoles_ * 2 > roots_.size()) compactRoots();
}

void World::compactRoots() const {
    if (rootHoles_ == 0) return;
    std::erase(roots_, nullptr);
    // Positions have shifted, and removeRoot() relies on rootSlot_ to find the right place.
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootSlot_ = static_cast<int>(i);
    rootHoles_ = 0;
}

const std::vector<GameObject*>& World::rootObjects() const {
    compactRoots();
    return roots_;
}

void World::removeComponentEntry(Component& c) {
    const std::size_t slot = c.worldSlot_;
    // The last entry fills the gap and learns its new slot, which avoids a search but breaks the
    // order, hence the cleared sorted flag.
    components_[slot] = components_.back();
    components_[slot]->worldSlot_ = slot;
    components_.pop_back();
    componentsSorted_ = false;
    // typeid reads the dynamic type, so this must run while the component is still whole, before
    // its destructor begins.
    TypeList& typed = byType_[std::type_index(typeid(c))];
    typed.items[c.typeSlot_] = typed.items.back();
    typed.items[c.typeSlot_]->typeSlot_ = c.typeSlot_;
    typed.items.pop_back();
    typed.sorted = false;
}

const std::vector<Component*>& World::componentsOfExactType(const std::type_info& type) const {
    static const std::vector<Component*> none;
    auto it = byType_.find(std::type_index(type));
    if (it == byType_.end()) return none;
    TypeList& typed = it->second;
    if (!typed.sorted) {
        std::stable_sort(typed.items.begin(), typed.items.end(), runsBefore);
        // Sorting moves entries, and removeComponentEntry() would take out the wrong one if
        // typeSlot_ were not rewritten.
        for (std::size_t i = 0; i < typed.items.size(); ++i) typed.items[i]->typeSlot_ = i;
        typed.sorted = true;
    }
    return typed.items;
}

void World::componentAdded(Component& c) {
    c.sequence_ = nextSequence_++;
    c.order_ = c.executionOrder();
    c.worldSlot_ = components_.size();
    components_.push_back(&c);
    TypeList& typed = byType_[std::type_index(typeid(c))];
    c.typeSlot_ = typed.items.size();
    typed.items.push_back(&c);
    typed.sorted = false;
    componentsSorted_ = false;
    // A component joins one list for each phase it asks for and none for the others, so phases do
    // not spend time on components without a hook there.
    const unsigned mask = c.phaseMask();
    for (int i = 0; i < kPhaseCount; ++i)
        if (mask & kPhaseBits[i]) {
            phases_[i].items.push_back(&c);
            phases_[i].sorted = false;
        }
    if (batchDepth_ > 0) {
        // Inside a batch no callback runs yet; closeBatch() clears the flag and syncs the
        // component once the whole group is built.
        c.deferred_ = true;
        batch_.push_back(&c);
        return;
    }
    syncComponent(c);
}

const std::vector<Component*>& World::components() const {
    sortComponents();
    return components_;
}

void World::sortComponents() const {
    if (componentsSorted_) return;
    std::stable_sort(components_.begin(), components_.end(), runsBefore);
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->worldSlot_ = i;
    componentsSorted_ = true;
}

void World::syncComponent(Component& c) {
    // A deferred component is left alone even if its object is switched on or off meanwhile;
    // closeBatch() looks at the state as it is then.
    if (c.deferred_ || !options_.runLifecycle) return;
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy_) {
        if (c.enabledActive_) {
            c.enabledActive_ = false;
            c.onDisable();
            c.activeChanged(false);
        }
        return;
    }
    if (!c.awoken_) {
        // awake() runs once, the first time the object is active, even when the component itself
        // is disabled. The flag is set first so that a nested sync from inside awake() does not
        // call it again.
        c.awoken_ = true;
        c.awake();
        // awake() may have switched its own object off.
        if (!go.activeInHierarchy_) return;
    }
    bool should = c.enabled_ && go.activeInHierarchy_;
    if (should && !c.enabledActive_) {
        // The flag is set before the callbacks, so a callback that disables the component again
        // finds a consistent state. activeChanged(true) comes before onEnable(), and the way out
        // mirrors it with onDisable() before activeChanged(false).
        c.enabledActive_ = true;
        c.activeChanged(true);
        c.onEnable();
        if (!c.started_ && !c.startPending_) {
            // Switching off and on again before the next flushStarts() must not queue the
            // component twice.
            c.startPending_ = true;
            pendingStart_.push_back(&c);
        }
    } else if (!should && c.enabledActive_) {
        c.enabledActive_ = false;
        c.onDisable();
        c.activeChanged(false);
    }
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    syncComponent(c);
}

void World::collectTree(GameObject& root, std::vector<GameObject*>& out) const {
    out.push_back(&root);
    for (Transform* child : root.transform_->children_) collectTree(child->gameObject(), out);
}

void World::refreshActiveInHierarchy(GameObject& root, bool parentActive) {
    // An object is active only if it and all its ancestors are: a child with activeSelf_ set under
    // an inactive parent stays inactive, and so does what hangs below it.
    root.activeInHierarchy_ = parentActive && root.activeSelf_;
    for (Transform* child : root.transform_->children_)
        refreshActiveInHierarchy(child->gameObject(), root.activeInHierarchy_);
}

void World::syncTree(GameObject& root) {
    // Taken out while in use (an onEnable may activate another tree), kept between calls so
    // that switching objects on and off allocates nothing once it has grown.
    std::vector<GameObject*> tree;
    tree.swap(treeScratch_);
    tree.clear();
    collectTree(root, tree);
    for (GameObject* go : tree) {
        // The index and size are read afresh on each turn because a callback may add components to
        // this object.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c == go->transform_) continue;
            syncComponent(*c);
            // Routines end when the object goes inactive; a component that is merely disabled goes
            // through setComponentEnabled(), which leaves them running.
            if (!go->activeInHierarchy_) routines_.stopAllOf(c);
        }
    }
    tree.swap(treeScratch_);
}

void World::setActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    Transform* parent = go.transform_->parent_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    bool was = go.activeInHierarchy_;
    // Flags of the whole subtree are settled before the first callback, so a callback sees the
    // final state of its relatives.
    refreshActiveInHierarchy(go, parentActive);
    // Under an inactive parent the effective state does not change, so no callbacks run; the new
    // activeSelf_ takes effect when the parent is activated.
    if (was != go.activeInHierarchy_) syncTree(go);
}

void World::transformReparented(Transform& t, Transform* oldParent) {
    ++hierarchyVersion_;
    GameObject& go = t.gameObject();
    if (!oldParent && t.parent_) removeRoot(go);
    if (oldParent && !t.parent_) {
        addRoot(go);
        // dontDestroyOnLoad() marks only the root, so a child that becomes a root takes over the
        // handle of the tree it left.
        go.scene_ = oldParent->gameObject().sceneHandle();
    }
    bool parentActive = t.parent_ ? t.parent_->gameObject().activeInHierarchy_ : true;
    bool was = go.activeInHierarchy_;
    refreshActiveInHierarchy(go, parentActive);
    if (was != go.activeInHierarchy_) syncTree(go);
}

// Held as a Ref because the transform may be destroyed before the list is taken; readers must
// expect entries that read as none.
void World::queueMoved(Transform& t, int channel) { moved_[channel].emplace_back(t); }

std::vector<Ref<Transform>> World::takeMovedTransforms() {
    std::vector<Ref<Transform>> out;
    takeMovedTransforms(out);
    return out;
}

void World::takeMovedTransforms(std::vector<Ref<Transform>>& out) { takeMovedTransforms(Transform::kPhysicsWatch, out); }

void World::takeMovedTransforms(int channel, std::vector<Ref<Transform>>& out) {
    out.clear();
    // The swap hands the caller's emptied buffer back to the queue, so passing the same vector
    // each time reuses its memory.
    out.swap(moved_[channel]);
    // Clearing the channel's bit lets the next move queue the transform again; the bits of other
    // channels stay as they are.
    for (auto& r : out)
        if (Transform* t = r.get()) t->queued_ &= static_cast<std::uint8_t>(~(1u << channel));
}

void World::unloadSceneObjects() {
    std::vector<Object*> doomed;
    for (GameObject* root : roots_)
        if (root && root->scene_ != SceneManager::kDontDestroyOnLoadHandle) doomed.push_back(root);
    // The roots are gathered first because destroyNow() changes roots_ through removeRoot().
    destroyNow(doomed);
}

void World::dontDestroyOnLoad(GameObject& go) {
    // Scene unloading looks only at roots, so the mark goes on the root and the whole tree
    // survives with it.
    GameObject& root = go.transform_->root().gameObject();
    root.scene_ = SceneManager::kDontDestroyOnLoadHandle;
}

GameObject* World::find(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // For "/A/B/C" the root name is A and the rest is B/C, which Transform::find() follows from
    // that root.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (!root || root->name() != rootName || root->isMarkedForDestruction()) continue;
        // Several roots may share a name; if the path fails or ends in an inactive object under
        // one, the next is tried.
        Transform* t = rest.empty() ? root->transform_ : root->transform_->find(rest);
        if (t && (includeInactive || t->gameObject().activeInHierarchy())) return &t->gameObject();
    }
    return nullptr;
}

namespace {
GameObject* findInTree(GameObject& go, std::string_view name, bool includeInactive) {
    // Everything below an inactive object is inactive too, so the whole branch can be skipped.
    if (!includeInactive && !go.activeInHierarchy()) return nullptr;
    // An object about to be destroyed is passed over, but the search still goes on into its
    // children.
    if (go.name() == name && !go.isMarkedForDestruction()) return &go;
    for (Transform* child : go.transform().children())
        if (GameObject* found = findInTree(child->gameObject(), name, includeInactive)) return found;
    return nullptr;
}
}  // namespace

GameObject* World::findByName(std::string_view name, bool includeInactive) const {
    for (GameObject* root : roots_)
        if (root)
            if (GameObject* found = findInTree(*root, name, includeInactive)) return found;
    return nullptr;
}

// --- creation batches ----------------------------------------------------------------

World::CreationBatch::CreationBatch(World& world) : world_(world) { ++world_.batchDepth_; }

World::CreationBatch::~CreationBatch() {
    // Batches nest, and only the outermost one releases the components.
    if (--world_.batchDepth_ == 0) world_.closeBatch();
}

void World::closeBatch() {
    while (!batch_.empty()) {
        std::vector<Component*> list;
        list.swap(batch_);
        // All flags are cleared before the first sync, so an awake() that switches another object
        // of the group on or off reaches its components as well.
        for (Component* c : list) c->deferred_ = false;
        std::stable_sort(list.begin(), list.end(), runsBefore);
        for (Component* c : list) syncComponent(*c);
    }
}

// --- instantiate ----------------------------------------------------------------------

GameObject& World::cloneTree(const GameObject& original, Transform* parent,
                             std::vector<std::pair<const Component*, Component*>>& pairs,
                             std::unordered_map<const Object*, Object*>& remap) {
    GameObject& copy = createObject(original.name(), parent);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    // createObject() derived the flag from the parent alone, so the copied activeSelf_ has to be
    // worked in before components are added.
    copy.activeInHierarchy_ = parentActive && copy.activeSelf_;
    Transform& ot = *original.transform_;
    Transform& ct = *copy.transform_;
    ct.localPosition_ = ot.localPosition_;
    ct.localRotation_ = ot.localRotation_;
    ct.localScale_ = ot.localScale_;
    // The local fields were written past the setters, so the move has to be reported by hand.
    ct.markMoved();
    remap[&original] = &copy;
    remap[&ot] = &ct;
    // Starts at 1 because component 0 is the transform, which the new object already has.
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component* oc = original.components_[i].get();
        std::unique_ptr<Component> nc = options_.registry ? options_.registry->create(oc->typeName()) : nullptr;
        if (!nc) {
            Log::error(std::string("Cannot copy component ") + oc->typeName() + " on '" + original.name() +
                       "': the type is not registered");
            continue;
        }
        // Set before the component is added, so that its first sync sees the right state.
        nc->enabled_ = oc->enabled_;
        Component& added = copy.addComponent(std::move(nc));
        pairs.emplace_back(oc, &added);
        remap[oc] = &added;
    }
    // Children get the copy as their parent, and thereby its scene handle and active state.
    for (Transform* child : ot.children_) cloneTree(child->gameObject(), copy.transform_, pairs, remap);
    return copy;
}

void World::copyFields(const std::vector<std::pair<const Component*, Component*>>& pairs,
                       const std::unordered_map<const Object*, Object*>& remap) {
    for (const auto& [from, to] : pairs) copyComponentFields(*const_cast<Component*>(from), *to, remap, project());
}

GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    // Declared first and so destroyed last: awake() and onEnable() of the copies wait until
    // copyFields() has filled them in.
    CreationBatch batch(*this);
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unordered_map<const Object*, Object*> remap;
    GameObject& copy = cloneTree(original, parent, pairs, remap);
    if (!parent) {
        // A copy without a parent takes the original's world pose: an original at local (1,0,0)
        // under an unrotated, unscaled parent at (5,0,0) gives a copy at (6,0,0). With a parent
        // given, the original's local values are kept relative to it.
        copy.transform_->localPosition_ = original.transform_->position();
        copy.transform_->localRotation_ = original.transform_->rotation();
        copy.transform_->localScale_ = original.transform_->lossyScale();
        copy.transform_->markMoved();
    }
    // Runs after the whole tree exists, so remap already holds the counterpart of an object that
    // was cloned late.
    copyFields(pairs, remap);
    return copy;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    CreationBatch batch(*this);
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unordered_map<const Object*, Object*> remap;
    GameObject& copy = cloneTree(original, parent, pairs, remap);
    // The pose given is in world space, also when there is a parent; the scale stays the
    // original's local one.
    copy.transform_->setPositionAndRotation(position, rotation);
    copyFields(pairs, remap);
    return copy;
}

// --- destruction ------------------------------------------------------------------------

void World::destroy(Object& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        // The wait follows the game clock, so a time scale of 0 holds it. The handle covers an
        // object that goes away before its time.
        timedDestroys_.push_back({RefBase(&object), time_.timeAsDouble() + delaySeconds});
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        Log::error("Destroying the transform of '" + t->gameObject().name() +
                   "' is not permitted; destroy the object instead");
        return;
    }
    // Asking twice queues the object once.
    if (object.markedForDestruction_) return;
    object.markedForDestruction_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::destroy(const RefBase& object, float delaySeconds) {
    if (Object* o = object.object()) destroy(*o, delaySeconds);
}

void World::markTree(GameObject& root, std::vector<GameObject*>& out) {
    root.markedForDestruction_ = true;
    // An object already collected through another target is not listed again, as it must be freed
    // only once.
    if (!root.dying_) {
        root.dying_ = true;
        out.push_back(&root);
    }
    for (Transform* child : root.transform_->children_) markTree(child->gameObject(), out);
}

// Everything here costs in proportion to what is destroyed, not to the scene: the dying
// are flagged, and the lists they leave give up their places directly.
void World::destroyNow(const std::vector<Object*>& targets) {
    std::vector<GameObject*> objects;
    std::vector<Component*> loose;
    for (Object* o : targets) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            if (!go->dying_) markTree(*go, objects);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            loose.push_back(c);
        }
    }
    // Components of dying objects are retired along with their object, so listing them here as
    // well would retire them twice.
    std::erase_if(loose, [](Component* c) { return c->gameObject_->dying_ || c->dying_; });
    for (Component* c : loose) c->dying_ = true;

    auto retire = [this](Component* c) {
        if (c->enabledActive_) {
            // Cleared first so that a sync triggered from onDisable() does not disable the
            // component a second time.
            c->enabledActive_ = false;
            c->onDisable();
            c->activeChanged(false);
        }
        routines_.stopAllOf(c);
        routines_.cancelAllOf(c);
        // A component that was never awake gets no onDestroy() either.
        if (c->awoken_) c->onDestroy();
    };
    // All callbacks run before anything is unlinked or freed, so an onDestroy() can still reach
    // the other dying objects.
    for (GameObject* go : objects)
        for (std::size_t i = 1; i < go->components_.size(); ++i) retire(go->components_[i].get());
    for (Component* c : loose) retire(c);

    // Unlink roots of doomed subtrees from the living hierarchy.
    for (GameObject* go : objects) {
        Transform* t = go->transform_;
        // Only the top of a dying subtree is cut from its living parent; links between dying
        // objects go when they are freed.
        if (t->parent_ && !t->parent_->gameObject().dying_) t->detachFromParent();
        removeRoot(*go);
    }

    bool anyInPhases = false;
    for (GameObject* go : objects)
        for (std::size_t i = 1; i < go->components_.size(); ++i) {  // [0], the transform, is not listed
            Component& c = *go->components_[i];
            c.dying_ = true;
            removeComponentEntry(c);
            anyInPhases = anyInPhases || c.phaseMask() != 0;
        }
    for (Component* c : loose) {
        removeComponentEntry(*c);
        anyInPhases = anyInPhases || c->phaseMask() != 0;
    }
    // Needs the dying_ flags set above and must run before the components are freed. Erasing keeps
    // the order of the rest, so the sorted flags of the phase lists stay valid.
    auto isDead = [](Component* c) { return c->dying_; };
    if (anyInPhases)
        for (PhaseList& list : phases_) std::erase_if(list.items, isDead);
    std::erase_if(pendingStart_, isDead);
    std::erase_if(batch_, isDead);

    for (Component* c : loose) {
        auto& list = c->gameObject_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // Dying objects give up their places from the back, so that each one moved into a
    // vacated place is a survivor.
    std::sort(objects.begin(), objects.end(), [](const GameObject* a, const GameObject* b) {
        return a->worldSlot_ > b->worldSlot_;
    });
    for (GameObject* go : objects) {
        const std::size_t slot = go->worldSlot_;
        std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
        if (slot + 1 != objects_.size()) {
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->worldSlot_ = slot;
        }
        objects_.pop_back();
        // Freed after the list is whole again, so code run by the destructors finds no empty place
        // in objects_.
        doomed.reset();
    }
}

void World::processDestruction() {
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        // The small tolerance keeps rounding in the summed clock from delaying a destruction by a
        // frame.
        if (it->due <= time_.timeAsDouble() + 1e-6) {
            if (Object* o = it->target.object()) destroy(*o);
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks run by destroyNow() may ask for more destructions, which are carried out in the
    // same frame.
    while (!destroyQueue_.empty()) {
        std::vector<RefBase> queue;
        queue.swap(destroyQueue_);
        std::vector<Object*> targets;
        // An object may have gone since it was queued, for example through a scene load; its
        // handle then reads as none.
        for (const RefBase& r : queue)
            if (Object* o = r.object()) targets.push_back(o);
        destroyNow(targets);
    }
}

// --- the frame ------------------------------------------------------------------------------

int World::addPhysicsStepListener(std::function<void()> listener) { return stepListeners_.add(std::move(listener)); }

void World::removePhysicsStepListener(int id) { stepListeners_.remove(id); }

int World::addFrameStartListener(std::function<void()> listener) {
    return frameStartListeners_.add(std::move(listener));
}

void World::removeFrameStartListener(int id) { frameStartListeners_.remove(id); }

void World::flushStarts() {
    // A start() may create or enable further components, and they are started before this returns.
    while (!pendingStart_.empty()) {
        std::vector<Component*> list;
        list.swap(pendingStart_);
        std::stable_sort(list.begin(), list.end(), runsBefore);
        for (Component* c : list) {
            // Cleared even when the component was disabled meanwhile and is not started now;
            // enabling it later can then queue it again.
            c->startPending_ = false;
            if (c->enabledActive_ && !c->started_) {
                c->started_ = true;
                c->start();
            }
        }
    }
}

template <class Hook>
void World::runPhase(int phase, Hook hook) {
    PhaseList& list = phases_[phase];
    // A list that is being walked is not sorted, as moving entries would make the outer loop skip
    // or repeat some.
    if (!list.sorted && list.iterating == 0) {
        std::stable_sort(list.items.begin(), list.items.end(), runsBefore);
        list.sorted = true;
    }
    // Components added while the phase runs are appended and wait for the next phase;
    // none is started yet anyway.
    ++list.iterating;
    // The count is fixed at the start so that additions wait, and the second bound in the loop
    // covers a list that shrinks while it runs.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n && i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (c->enabledActive_ && c->started_) (c->*hook)();
    }
    --list.iterating;
}

void World::runGuiPhase() { runPhase(kGuiList, &Component::onGui); }

void World::runPhysicsStep() {
    // Set before anything else, so that start(), the step hooks and the listeners read the step's
    // clock.
    time_.inPhysicsStep_ = true;
    ++time_.physicsSteps_;
    time_.fixedTime_ += decimalSeconds(time_.fixedDeltaTime_);
    // Components waiting for start() are started before the first step hook they could receive;
    // runFrame() flushes again for frames without a step.
    flushStarts();
    runPhase(kStepList, &Component::physicsStep);
    // Systems work after the components' hooks, so what a physicsStep() changed counts in this
    // same step.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStage(*this);
    routines_.resumeAfterPhysicsStep();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterPhysicsStep(*this);
    stepListeners_.run();
    time_.inPhysicsStep_ = false;
}

void World::runFrame(double realDeltaSeconds) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(realDeltaSeconds >= 0.0)) realDeltaSeconds = 0.0;
    // Runs before the clocks advance, so these listeners still read the times of the previous
    // frame.
    frameStartListeners_.run();

    ++time_.frameCount_;
    time_.realTime_ += realDeltaSeconds;
    time_.unscaledTime_ += realDeltaSeconds;
    time_.unscaledDelta_ = static_cast<float>(realDeltaSeconds);
    // A stall feeds at most maximumDeltaTime to the game, so physics cannot spiral.
    double capped = std::min(realDeltaSeconds, static_cast<double>(time_.maximumDeltaTime_));
    // With a cap of 0.1 and a time scale of 0.5, a stall of 2 seconds moves the game by 0.05,
    // while the unscaled clocks take the full 2.
    double scaled = capped * time_.timeScale_;
    time_.frameDelta_ = static_cast<float>(scaled);
    time_.frameTime_ += scaled;

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameBegin(*this);

    time_.accumulator_ += scaled;
    const double step = decimalSeconds(time_.fixedDeltaTime_);
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next frame. The
    // tolerance lets a step run when rounding leaves the sum a hair short of it.
    while (time_.accumulator_ + 1e-9 >= step) {
        time_.accumulator_ -= step;
        runPhysicsStep();
    }
    // That tolerance can leave a tiny negative rest, which is dropped.
    if (time_.accumulator_ < 0.0) time_.accumulator_ = 0.0;

    flushStarts();
    runPhase(kUpdateList, &Component::update);
    // Routines go on between the two phases, so lateUpdate() sees what they did in this frame.
    routines_.resumeAfterUpdate();
    runPhase(kLateUpdateList, &Component::lateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->gui(*this);
    routines_.resumeAtEndOfFrame();
    // Destruction waits until the phases, rendering and gui are done, so an object marked during
    // the frame stays usable up to here.
    processDestruction();
    // Scene loads come last, when no phase list is being walked, since they destroy and create
    // objects at once.
    scenes_->process();
    if (options_.settings) options_.settings->flushIfDirty();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameEnd(*this);
}

}  // namespace qm
