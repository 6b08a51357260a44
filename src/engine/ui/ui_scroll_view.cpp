/*
 * Scrolls by moving the content's local y: 0 is the resting place and larger values push the list
 * up to reveal what lies lower. Wheel, drag and focus changes all end in scrollTo, which clamps to
 * the range that maxOffset measures from the two canvas frames. update handles the wheel first and
 * then looks for a change of focus.
 */
#include "engine/ui/ui_scroll_view.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_frame.h"

namespace qm {

void UiScrollView::visitFields(FieldVisitor& v) {
    v.field("content", content, "the list that scrolls; anchored to the top of this element");
    v.field("wheelStep", wheelStep, "canvas units per wheel notch");
    v.field("margin", margin, "room kept around the focused control");
}

// Both frames are to be used only when this returns true; an unset content or a failed frameOf
// gives false.
bool UiScrollView::frames(UiFrame& view, UiFrame& list) const {
    const GameObject* c = content.get();
    const Vec2 screen = InputMap::of(world()).frameDevices().screenSize();
    return c && UiCanvas::frameOf(gameObject(), screen, view) && UiCanvas::frameOf(*c, screen, list);
}

float UiScrollView::offset() const {
    const GameObject* c = content.get();
    return c ? c->transform().localPosition().y : 0.0f;
}

float UiScrollView::maxOffset() const {
    UiFrame view, list;
    if (!frames(view, list)) return 0.0f;
    // A list 900 high in a view 300 high can move by 600; one that fits cannot move at all.
    return std::max(0.0f, list.canvasRect().height - view.canvasRect().height);
}

void UiScrollView::scrollTo(float to) {
    GameObject* c = content.get();
    if (!c) return;
    Vec3 p = c->transform().localPosition();
    p.y = std::clamp(to, 0.0f, maxOffset());
    c->transform().setLocalPosition(p);
}

void UiScrollView::keepInView(GameObject& focused) {
    const Vec2 screen = InputMap::of(world()).frameDevices().screenSize();
    UiFrame view, item;
    if (!UiCanvas::frameOf(gameObject(), screen, view) || !UiCanvas::frameOf(focused, screen, item)) return;
    const Rect v = view.canvasRect(), r = item.canvasRect();
    // A smaller offset moves the list down. With the view's top at 300, margin 8 and the control's
    // top at 310, the offset drops by 18 and that top lands on 292, unless the clamp in scrollTo
    // stops it sooner.
    if (r.yMax() > v.yMax() - margin) scrollTo(offset() - (r.yMax() - (v.yMax() - margin)));
    else if (r.y < v.y + margin) scrollTo(offset() + (v.y + margin - r.y));
}

void UiScrollView::update() {
    GameObject* list = content.get();
    if (!list) return;
    const DeviceState& d = InputMap::of(world()).frameDevices();
    if (d.wheel() != 0.0f) {
        UiFrame view;
        const UiCanvas* canvas = nullptr;
        // The order of the two conditions matters: canvas starts null and is used only once
        // frameOf has succeeded.
        if (UiCanvas::frameOf(gameObject(), d.screenSize(), view, &canvas) &&
            view.canvasRect().contains(canvas->toCanvas(d.mousePosition(), d.screenSize())))
            scrollTo(offset() - d.wheel() * wheelStep);
    }
    // Only a new focus scrolls, so the wheel can look elsewhere meanwhile.
    UiEventSystem* events = UiEventSystem::current(world());
    GameObject* focused = events ? events->selected() : nullptr;
    if (focused == lastFocused_.get()) return;
    // Stored even when the new focus lies outside the list, so returning to the same control later
    // counts as a change and scrolls to it again.
    lastFocused_ = focused;
    if (focused && focused->transform().isChildOf(list->transform())) keepInView(*focused);
}

}  // namespace qm
