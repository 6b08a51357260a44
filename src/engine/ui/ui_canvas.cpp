/*
 * Lays out a tree of UI elements in canvas units and draws it. walk starts with a frame that
 * covers the canvas and derives each child's frame from its parent's, and the visitor it is given
 * decides whether to go deeper. collectDraws is such a visitor, while frameOf rebuilds the frame
 * of a single element without walking the tree. Both start from size and place elements with
 * UiRect::place, so the same screen size gives the same layout.
 */
#include "engine/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/ui/ui_draw_context.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace qm {

void UiCanvas::visitFields(FieldVisitor& v) {
    v.field("referenceResolution", referenceResolution, "the screen size the layout was made for");
    v.field("matchWidthOrHeight", matchWidthOrHeight, "0 scale with the width, 1 with the height");
    visitRendererFields(v);
}

// Blends the two ratios as logarithms. For a 1280x720 reference on a 2560x720 screen, logW is 1
// and logH is 0; a match of 0.5 gives exp2(0.5), about 1.41. Sizes of zero or less would break the
// division or the logarithm, so they give 1.
float UiCanvas::scaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 UiCanvas::size(Vec2 screen) const { return screen / scaleFactor(screen); }

Vec2 UiCanvas::toCanvas(Vec2 p, Vec2 windowSize) const {
    const float s = scaleFactor(windowSize);
    return {p.x / s, (windowSize.y - p.y) / s};
}

// The search starts at the parent, or the canvas would find itself and never be a root.
bool UiCanvas::isRoot() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<UiCanvas>()) return false;
    return true;
}

void UiCanvas::walk(Vec2 canvasSize, const Visitor& visit) const {
    UiFrame root;
    root.rect = {0.0f, 0.0f, canvasSize.x, canvasSize.y};
    root.pivot = root.rect.center();
    walkFrom(gameObject(), root, visit);
}

// Inactive children are dropped before their frame is computed, together with everything below
// them.
void UiCanvas::walkFrom(GameObject& go, const UiFrame& frame, const Visitor& visit) const {
    if (!go.activeInHierarchy()) return;
    if (!visit(go, frame)) return;
    for (Transform* child : go.transform().children()) {
        GameObject& c = child->gameObject();
        if (c.activeSelf()) walkFrom(c, UiRect::place(c, frame), visit);
    }
}

// Climbs from the element to its root canvas, then places the collected objects in reverse, since
// a frame depends on its parent's. Nested canvases are placed like other elements. For the root
// canvas itself the chain is empty and the frame is the whole canvas. On false, out and canvasOut
// are left untouched.
bool UiCanvas::frameOf(const GameObject& element, Vec2 screenSize, UiFrame& out, const UiCanvas** canvasOut) {
    std::vector<const GameObject*> chain;
    const UiCanvas* canvas = nullptr;
    for (const Transform* t = &element.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (const UiCanvas* c = go.getComponent<UiCanvas>(); c && c->isRoot()) {
            canvas = c;
            break;
        }
        chain.push_back(&go);
    }
    if (!canvas) return false;
    const Vec2 size = canvas->size(screenSize);
    UiFrame f;
    f.rect = {0.0f, 0.0f, size.x, size.y};
    f.pivot = f.rect.center();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = UiRect::place(**it, f);
    out = f;
    if (canvasOut) *canvasOut = canvas;
    return true;
}

std::vector<UiCanvas*> UiCanvas::roots(World& world) {
    std::vector<UiCanvas*> out;
    for (UiCanvas* c : world.findObjectsOfType<UiCanvas>())
        if (c->isRoot()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const UiCanvas* a, const UiCanvas* b) {
        const int la = SortingLayers::indexOf(a->sortingLayerName), lb = SortingLayers::indexOf(b->sortingLayerName);
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal layer and order fall back to the creation sequence.
        return a->creationSequence() < b->creationSequence();
    });
    return out;
}

void UiCanvas::collectDraws(RenderContext& context) {
    if (!isRoot()) return;
    const Vec2 screen{static_cast<float>(context.renderer.screenWidth()), static_cast<float>(context.renderer.screenHeight())};
    const Vec2 canvasSize = size(screen);
    UiDrawContext draw(context, SortingLayers::indexOf(sortingLayerName), sortingOrder, creationSequence(), canvasSize);
    walk(canvasSize, [&](GameObject& go, const UiFrame& frame) {
        // Returning false here also skips the children of a fully transparent element.
        if (frame.alpha <= 0.0f) return false;
        // Must come before the graphics draw, as it sets the clip their quads are cut to.
        draw.beginElement(frame);
        for (UiGraphic* g : go.getComponents<UiGraphic>())
            if (g->enabled()) g->draw(draw, frame);
        return true;
    });
}

}  // namespace qm
