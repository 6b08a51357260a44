/*
 * Connects a renderer to its world's registry and gives its draws their sorting key.
 */
#include "engine/render/renderer_component.h"

#include "engine/render/renderer_registry.h"
#include "engine/data/field_visitor.h"
#include "engine/render/render_context.h"
#include "engine/render/sorting_layers.h"

namespace qm {

void RendererComponent::visitRendererFields(FieldVisitor& v) {
    v.field("sortingLayerName", sortingLayerName,
            "Background, Far, Near, Default, Foreground, Effects or Overlay (back to front)");
    v.field("sortingOrder", sortingOrder, "order within the sorting layer, higher in front");
}

void RendererComponent::activeChanged(bool active) { RendererRegistry::of(world()).set(*this, active); }

void RendererComponent::boundsChanged() {
    // An inactive renderer has no slot and needs no notice, since its bounds are asked for afresh
    // when it is placed again.
    if (registrySlot_ >= 0) RendererRegistry::of(world()).boundsChanged(*this);
}

DrawItem& RendererComponent::addItem(RenderContext& context, float depth) const {
    // The creation sequence is passed along with layer, order and depth, giving otherwise equal
    // draws something to be told apart by.
    return context.list.add(SortingLayers::indexOf(sortingLayerName), sortingOrder, depth, creationSequence());
}

}  // namespace qm
