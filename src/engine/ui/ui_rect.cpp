/*
 * Lays out one element at a time: place turns a parent's frame and a child object into the child's
 * frame, so the parent's frame must be ready first and layout runs from the top down. Position and
 * scale come from the child's transform, anchors, pivot and size from its UiRect. Scale, offset,
 * alpha, flags and clip travel in the frame and so build up on the way.
 */
#include "engine/ui/ui_rect.h"

#include "engine/data/field_visitor.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_mask.h"

namespace qm {

void UiRect::visitFields(FieldVisitor& v) {
    v.field("anchorMin", anchorMin, "lower-left anchor, fraction of the parent's box");
    v.field("anchorMax", anchorMax, "upper-right anchor, fraction of the parent's box");
    v.field("pivot", pivot, "point of the box that the position places, (0, 0) lower left");
    v.field("sizeDelta", sizeDelta, "size, or what is added to the stretched size, in canvas units");
}

Vec2 UiRect::anchoredPosition() const {
    Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void UiRect::setAnchoredPosition(Vec2 position) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition({position.x, position.y, p.z});
}

UiFrame UiRect::place(const GameObject& child, const UiFrame& parent) {
    // The fallback values reproduce the parent's box, which the child's transform can still shift
    // and scale.
    const UiRect* r = child.getComponent<UiRect>();
    const Vec2 anchorMin = r ? r->anchorMin : Vec2{0.0f, 0.0f};
    const Vec2 anchorMax = r ? r->anchorMax : Vec2{1.0f, 1.0f};
    const Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    const Vec2 sizeDelta = r ? r->sizeDelta : Vec2{0.0f, 0.0f};
    const Vec3 local = child.transform().localPosition();
    const Vec3 localScale = child.transform().localScale();

    const Rect& p = parent.rect;
    const Vec2 a0{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vec2 a1{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // For a parent 400 wide at x 0, anchors 0.25 and 0.75, sizeDelta -20, pivot 0.5 and local x
    // 10: a0 is 100, a1 is 300, the size 180, the reference 200 and the pivot 210, so the rect
    // starts at 120.
    const Vec2 size = (a1 - a0) + sizeDelta;
    const Vec2 reference = a0 + Vec2::scale(a1 - a0, pivot);
    const Vec2 pivotPoint = reference + Vec2{local.x, local.y};

    UiFrame f;
    f.rect = {pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y};
    f.pivot = pivotPoint;
    // canvas = parent(pivot + s (p - pivot)) = p (parent.scale s) + parent(pivot (1 - s))
    const Vec2 s{localScale.x, localScale.y};
    f.scale = Vec2::scale(parent.scale, s);
    // Keeps the pivot in place under scaling: scale 2 about a pivot at 100, in an unscaled parent,
    // gives offset -100, and 100 × 2 - 100 is 100 again.
    f.offset = parent.toCanvas(Vec2::scale(pivotPoint, Vec2{1.0f - s.x, 1.0f - s.y}));
    f.alpha = parent.alpha;
    f.interactable = parent.interactable;
    f.blocksRaycasts = parent.blocksRaycasts;
    f.clipped = parent.clipped;
    f.clip = parent.clip;
    // A mask cuts the children of its object, not the object itself, so it is looked up on the
    // parent. Nested masks can only narrow the clip.
    if (const Transform* up = child.transform().parent())
        if (const UiMask* mask = up->gameObject().getComponent<UiMask>(); mask && mask->enabled()) {
            const Rect box = parent.canvasRect();
            f.clip = parent.clipped ? UiMask::intersect(parent.clip, box) : box;
            f.clipped = true;
        }
    // A group also applies to the object it sits on. The flags are combined with "and", so a group
    // below cannot turn back on what one above turned off.
    if (const UiGroup* g = child.getComponent<UiGroup>(); g && g->enabled()) {
        f.alpha *= g->alpha;
        f.interactable = f.interactable && g->interactable;
        f.blocksRaycasts = f.blocksRaycasts && g->blocksRaycasts;
    }
    return f;
}

}  // namespace qm
