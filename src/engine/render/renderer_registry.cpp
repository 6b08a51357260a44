/*
 * Keeps the active renderers in a flat list and, once culling is on, also places each in either
 * the bounds tree or the unbounded list. Moves and bounds changes only mark a renderer dirty;
 * refresh applies them in one go before a culled query. The slots stored in each renderer must
 * match its positions in the lists.
 */
#include "engine/render/renderer_registry.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace qm {

namespace {
std::uint64_t userDataOf(RendererComponent& r) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&r)); }

// Removes in constant time by moving the last entry into the gap, so list order is not kept.
// Removing A from [A, B, C] gives [C, B], with C's slot now 0. The slot is reset last because the
// removed entry may itself be the last one.
void removeAt(std::vector<RendererComponent*>& list, int& slot, int RendererComponent::*slotOf) {
    const auto at = static_cast<std::size_t>(slot);
    list[at] = list.back();
    list[at]->*slotOf = slot;
    list.pop_back();
    slot = -1;
}
}  // namespace

RendererRegistry& RendererRegistry::of(World& world) {
    if (auto* r = world.system<RendererRegistry>()) return *r;
    return world.addSystem(std::make_unique<RendererRegistry>(world));
}

RendererRegistry::~RendererRegistry() = default;

void RendererRegistry::set(RendererComponent& r, bool active) {
    // Repeated calls with the same state do nothing, so a renderer is never listed twice.
    if (active == (r.registrySlot_ >= 0)) return;
    if (active) {
        r.registrySlot_ = static_cast<int>(all_.size());
        all_.push_back(&r);
        if (culling_) place(r);
    } else {
        if (culling_) unplace(r);
        removeAt(all_, r.registrySlot_, &RendererComponent::registrySlot_);
    }
}

void RendererRegistry::boundsChanged(RendererComponent& r) {
    if (!culling_ || r.registrySlot_ < 0 || r.boundsDirty_) return;
    r.boundsDirty_ = true;
    dirty_.push_back(&r);
}

void RendererRegistry::enableCulling() {
    if (culling_) return;
    culling_ = true;
    for (RendererComponent* r : all_) place(*r);
}

void RendererRegistry::place(RendererComponent& r) {
    Aabb bounds;
    if (r.worldBounds(bounds) && bounds.isValid()) {
        r.cullProxy_ = tree_.createProxy(bounds, userDataOf(r));
        Transform& t = r.transform();
        // Every renderer in the tree adds one watch, and unplace removes one, so the calls stay
        // paired when several renderers share a transform.
        t.addWatch(Transform::kRenderWatch);
        byTransform_[&t].push_back(&r);
        return;
    }
    r.unboundedSlot_ = static_cast<int>(unbounded_.size());
    unbounded_.push_back(&r);
}

void RendererRegistry::unplace(RendererComponent& r) {
    if (r.cullProxy_ != kNullProxy) {
        tree_.destroyProxy(r.cullProxy_);
        r.cullProxy_ = kNullProxy;
        Transform& t = r.transform();
        t.removeWatch(Transform::kRenderWatch);
        auto it = byTransform_.find(&t);
        if (it != byTransform_.end()) {
            std::erase(it->second, &r);
            if (it->second.empty()) byTransform_.erase(it);
        }
    } else if (r.unboundedSlot_ >= 0) {
        removeAt(unbounded_, r.unboundedSlot_, &RendererComponent::unboundedSlot_);
    }
    // Drops the pending entry, so refresh does not reach a renderer that has left.
    if (r.boundsDirty_) {
        std::erase(dirty_, &r);
        r.boundsDirty_ = false;
    }
}

void RendererRegistry::refresh() {
    world_.takeMovedTransforms(Transform::kRenderWatch, moved_);
    for (const Ref<Transform>& ref : moved_) {
        Transform* t = ref.get();
        // The transform may be gone by the time its move is handled.
        if (!t) continue;
        auto it = byTransform_.find(t);
        if (it == byTransform_.end()) continue;
        for (RendererComponent* r : it->second)
            if (!r->boundsDirty_) {
                r->boundsDirty_ = true;
                dirty_.push_back(r);
            }
    }
    moved_.clear();
    for (std::size_t i = 0; i < dirty_.size(); ++i) {
        RendererComponent& r = *dirty_[i];
        // Cleared before unplace can run below; otherwise unplace would erase from the dirty list
        // while this loop walks it.
        r.boundsDirty_ = false;
        Aabb bounds;
        const bool bounded = r.worldBounds(bounds) && bounds.isValid();
        if (bounded && r.cullProxy_ != kNullProxy) {
            tree_.moveProxy(r.cullProxy_, bounds);
        } else if (bounded != (r.cullProxy_ != kNullProxy)) {
            // The renderer has gained or lost its bounds, so it changes between the tree and the
            // unbounded list.
            unplace(r);
            place(r);
        }
    }
    dirty_.clear();
}

}  // namespace qm
