#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/physics/broadphase/aabb_tree.h"
#include "engine/physics/geometry/aabb.h"

namespace qm {

class RendererComponent;
class Transform;
class World;

// Every active and enabled renderer of a world, kept by RendererComponent::activeChanged.
// Once a drawing renderer asks for culling, the renderers that say where they draw
// (RendererComponent::worldBounds) sit in a tree of their bounds, so that a camera finds
// the ones in its view without looking at the others: static level geometry off screen
// costs nothing per frame. Bounds follow their object's moves (a watch on its transform)
// and RendererComponent::boundsChanged; the others are visited every frame.
class RendererRegistry final : public EngineSystem {
public:
    static RendererRegistry& of(World& world);
    explicit RendererRegistry(World& world) : world_(world) {}
    ~RendererRegistry() override;

    void set(RendererComponent& renderer, bool active);
    void boundsChanged(RendererComponent& renderer);

    // From now on keep the bounds tree (the first call builds it).
    void enableCulling();
    bool cullingEnabled() const { return culling_; }
    std::size_t size() const { return all_.size(); }

    // Calls fn(RendererComponent&) for every renderer that may draw inside `view` (world
    // space): those without bounds, and those whose bounds meet it. Without culling, for
    // every renderer.
    template <class Fn>
    void forEachIn(const Aabb& view, Fn fn);

private:
    // Into the tree (with a watch on its transform) or the unbounded list.
    void place(RendererComponent& r);
    void unplace(RendererComponent& r);
    // Brings moved and changed renderers' bounds up to date.
    void refresh();

    World& world_;
    bool culling_ = false;
    std::vector<RendererComponent*> all_;
    std::vector<RendererComponent*> unbounded_;
    std::vector<RendererComponent*> dirty_;
    AabbTree tree_{0.25f};
    std::unordered_map<const Transform*, std::vector<RendererComponent*>> byTransform_;
    std::vector<Ref<Transform>> moved_;
};

}  // namespace qm

#include "engine/render/renderer_component.h"

namespace qm {

template <class Fn>
void RendererRegistry::forEachIn(const Aabb& view, Fn fn) {
    if (!culling_) {
        for (std::size_t i = 0; i < all_.size(); ++i) fn(*all_[i]);
        return;
    }
    refresh();
    for (std::size_t i = 0; i < unbounded_.size(); ++i) fn(*unbounded_[i]);
    tree_.queryOverlap(view, [&](ProxyId id) {
        auto* r = reinterpret_cast<RendererComponent*>(static_cast<std::uintptr_t>(tree_.userData(id)));
        fn(*r);
        return true;
    });
}

}  // namespace qm
