#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/physics/broadphase/aabb_tree.h"
#include "engine/render/draw_list.h"
#include "engine/render/material_property_block.h"

namespace qm {

struct RenderContext;

// Base of everything the camera draws: sorting and the per-renderer material values that
// other components read and write (read the block first so other values survive). While
// active and enabled a renderer is in the world's RendererRegistry, which is all the
// renderer walks; a new kind of drawable derives from this and implements collectDraws,
// and, when it can tell where it draws, worldBounds (then it is culled when off screen).
class RendererComponent : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void getPropertyBlock(MaterialPropertyBlock& out) const { out = properties_; }
    void setPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    const MaterialPropertyBlock& propertyBlock() const { return properties_; }
    MaterialPropertyBlock& propertyBlock() { return properties_; }

    // Adds this renderer's draws for the camera of `context`.
    virtual void collectDraws(RenderContext& context) = 0;
    // Screen-space renderers draw after the image passes, in pixels from the top left.
    virtual bool screenSpace() const { return false; }
    // World-space box holding everything collectDraws may add, when the renderer can tell:
    // it is then skipped while the box is out of view. Renderers that answer must call
    // boundsChanged() when the box changes other than by their object moving.
    virtual bool worldBounds(Aabb& /*out*/) const { return false; }
    void boundsChanged();

    void activeChanged(bool active) final;

protected:
    void visitRendererFields(FieldVisitor& v);
    // A new item in this renderer's layer and order.
    DrawItem& addItem(RenderContext& context, float depth) const;
    // Lays the per-renderer values over the defaults the renderer set on the item.
    void applyRendererValues(DrawItem& item) const { item.values.merge(properties_); }

private:
    friend class RendererRegistry;
    MaterialPropertyBlock properties_;
    int registrySlot_ = -1;
    int unboundedSlot_ = -1;
    ProxyId cullProxy_ = kNullProxy;
    bool boundsDirty_ = false;
};

}  // namespace qm
