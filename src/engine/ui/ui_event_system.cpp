/*
 * Drives the UI from pointer, keyboard and gamepad input. Each update reads the pointer, finds the
 * graphic under it by walking the root canvases from front to back, and passes highlight, press,
 * drag and click to the components at or above that graphic. Navigation runs afterwards and moves
 * the selection, either along explicit links or by a search over element positions. The focus is
 * shared by both paths: a press sets it, and a navigation step starts from it. Hover, press and
 * drag targets are kept between frames and dropped when the component is disabled.
 */
#include "engine/ui/ui_event_system.h"

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_drag_area.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_scroll_view.h"

namespace qm {

namespace {

// Starts with the hit object itself, so a graphic on a child, such as a label, still reaches the
// control above it. Disabled handlers are passed over and the climb goes on.
template <class T>
T* handlerAbove(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (T* h = t->gameObject().getComponent<T>(); h && h->isActiveAndEnabled()) return h;
    return nullptr;
}

Vec2 directionOf(UiMove m) {
    switch (m) {
        case UiMove::Left: return {-1.0f, 0.0f};
        case UiMove::Right: return {1.0f, 0.0f};
        case UiMove::Up: return {0.0f, 1.0f};
        case UiMove::Down: return {0.0f, -1.0f};
    }
    return {};
}

// The frame of an element and a window pixel in its canvas' units; false off any canvas.
bool locate(const GameObject& element, Vec2 windowPixel, Vec2 windowSize, UiFrame& frame, Vec2& canvasPoint) {
    const UiCanvas* canvas = nullptr;
    if (!UiCanvas::frameOf(element, windowSize, frame, &canvas)) return false;
    canvasPoint = canvas->toCanvas(windowPixel, windowSize);
    return true;
}

}  // namespace

void UiEventSystem::visitFields(FieldVisitor& v) {
    v.field("firstSelected", firstSelected, "focused when navigation starts with nothing focused");
    v.field("sendNavigationEvents", sendNavigationEvents, "keyboard and gamepad move the focus and press");
    v.field("horizontalAxis", horizontalAxis);
    v.field("verticalAxis", verticalAxis);
    v.field("submitButton", submitButton);
    v.field("repeatDelay", repeatDelay, "seconds a push is held before it repeats");
    v.field("repeatInterval", repeatInterval, "seconds between repeats");
}

UiEventSystem* UiEventSystem::current(World& world) { return world.findObjectOfType<UiEventSystem>(); }

// Selecting the object that already has the focus does nothing, so its controls are not told
// twice. The old controls are told before selected_ changes, the new ones after.
void UiEventSystem::setSelectedGameObject(GameObject* object) {
    if (selected_.get() == object) return;
    if (GameObject* old = selected_.get())
        for (UiSelectable* s : old->getComponents<UiSelectable>()) s->setSelected(false);
    selected_ = object;
    if (object)
        for (UiSelectable* s : object->getComponents<UiSelectable>()) s->setSelected(true);
}

std::string UiEventSystem::selectedPath() const {
    GameObject* s = selected_.get();
    return s ? s->path() : std::string();
}

// Ends a press without a click and drops the highlight, as no later update would do it. The
// selection is kept.
void UiEventSystem::onDisable() {
    setHovered(nullptr);
    releasePress();
    heldMove_ = -1;
}

void UiEventSystem::update() {
    const InputMap& input = InputMap::of(world());
    updatePointer(readPointer(), input.frameDevices().screenSize());
    // With navigation off the held direction is forgotten, so an axis still pushed when it is
    // turned on again counts as a new push.
    if (sendNavigationEvents) updateNavigation();
    else heldMove_ = -1;
}

UiEventSystem::Pointer UiEventSystem::readPointer() const {
    const DeviceState& d = InputMap::of(world()).frameDevices();
    Pointer p;
    // While there is a touch the mouse is not read at all.
    if (!d.touches().empty()) {
        const TouchPoint& t = d.touches().front();
        p.position = t.position;
        p.down = t.began;
        p.up = t.ended;
        p.held = !t.ended;
    } else {
        const ControlState& left = d.mouseButton("left");
        p.position = d.mousePosition();
        p.down = left.down;
        p.up = left.up;
        p.held = left.held;
    }
    // Compared with the position updatePointer stored last, so this must be read before that call.
    p.moved = p.position != lastPointer_;
    return p;
}

GameObject* UiEventSystem::raycast(Vec2 windowPixel, Vec2 windowSize, UiFrame* frameOut) const {
    std::vector<UiCanvas*> canvases = UiCanvas::roots(world());
    // roots is ordered back to front, so going backwards tests the front canvas first; the first
    // canvas with a hit ends the search.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const UiCanvas& canvas = **it;
        const Vec2 p = canvas.toCanvas(windowPixel, windowSize);
        GameObject* hit = nullptr;
        UiFrame hitFrame;
        canvas.walk(canvas.size(windowSize), [&](GameObject& go, const UiFrame& f) {
            // Skips the children too, so a whole subtree lets the pointer through to what lies
            // behind it.
            if (!f.blocksRaycasts) return false;
            for (UiGraphic* g : go.getComponents<UiGraphic>())
                if (g->enabled() && g->raycastTarget && f.canvasRect().contains(p) && f.visibleAt(p)) {
                    hit = &go;  // later in the walk is drawn later: on top
                    hitFrame = f;
                }
            return true;
        });
        if (hit) {
            if (frameOut) *frameOut = hitFrame;
            return hit;
        }
    }
    return nullptr;
}

void UiEventSystem::setHovered(UiSelectable* s) {
    if (hovered_.get() == s) return;
    if (UiSelectable* old = hovered_.get()) old->setHighlighted(false);
    hovered_ = s;
    if (s) s->setHighlighted(true);
}

// Also used when nothing is pressed. It never clicks; updatePointer decides that afterwards.
void UiEventSystem::releasePress() {
    if (UiSelectable* p = pressed_.get()) {
        p->setPressed(false);
        p->onPointerUp();
    }
    pressed_ = nullptr;
    dragging_ = nullptr;
    scrolling_ = nullptr;
}

void UiEventSystem::updatePointer(const Pointer& p, Vec2 windowSize) {
    const bool active = p.moved || p.down || p.up || p.held;
    lastPointer_ = p.position;
    // A resting pointer changes nothing. Without this, the highlight that move() clears would come
    // back on the next frame under a mouse nobody touches.
    if (!active) return;
    GameObject* hit = raycast(p.position, windowSize);
    UiSelectable* over = handlerAbove<UiSelectable>(hit);
    // A control that is not interactable still stops the search: a control further up does not get
    // the pointer in its place.
    if (over && !over->isInteractable()) over = nullptr;
    pointerOver_ = hit != nullptr;
    setHovered(over);

    if (p.down) {
        // Closes a press that is still open, so its control gets its onPointerUp before another
        // one takes over.
        releasePress();
        dragFrom_ = p.position;
        dragStarted_ = false;
        // The drag area and the scroll view are looked up apart from the control, so one press can
        // hold all three.
        dragging_ = handlerAbove<UiDragArea>(hit);
        scrolling_ = handlerAbove<UiScrollView>(hit);
        if (over) {
            setSelectedGameObject(&over->gameObject());
            pressed_ = over;
            over->setPressed(true);
            UiFrame frame;
            Vec2 at;
            if (locate(over->gameObject(), p.position, windowSize, frame, at)) over->onPointerDown(at, frame);
        }
    } else if (p.held && p.moved) {
        UiFrame frame;
        Vec2 at;
        // The pressed control keeps getting the pointer even after it has left the control's box.
        if (UiSelectable* s = pressed_.get(); s && locate(s->gameObject(), p.position, windowSize, frame, at))
            s->onPointerDrag(at, frame);
        // A small wobble of a press is no drag.
        if (!dragStarted_ && Vec2::distance(p.position, dragFrom_) >= kDragThreshold) dragStarted_ = true;
        // dragFrom_ stays at the press point until the threshold is reached, so the first step
        // carries the whole distance. Pressed at x 100, a move to 104 does nothing, a move to 112
        // drags by 12 window pixels, and a move to 115 then drags by 3. Each receiver gets the
        // step converted to its own canvas units.
        if (dragStarted_) {
            Vec2 from;
            if (UiDragArea* area = dragging_.get();
                area && locate(area->gameObject(), dragFrom_, windowSize, frame, from) &&
                locate(area->gameObject(), p.position, windowSize, frame, at))
                area->drag(at - from);
            if (UiScrollView* list = scrolling_.get();
                list && locate(list->gameObject(), dragFrom_, windowSize, frame, from) &&
                locate(list->gameObject(), p.position, windowSize, frame, at))
                list->drag(at - from);
            dragFrom_ = p.position;
        }
    }
    if (p.up) {
        // Read before releasePress clears it. This block is not tied to the branches above, so a
        // press and release within one frame still clicks.
        UiSelectable* pressed = pressed_.get();
        releasePress();
        if (pressed && pressed == over) pressed->onPointerClick();
    }
}

void UiEventSystem::updateNavigation() {
    const InputMap& input = InputMap::of(world());
    const float h = input.getAxis(horizontalAxis);
    const float v = input.getAxis(verticalAxis);
    int want = -1;
    // A push counts from 0.5 on, and the stronger axis wins; at equal strength, such as 0.7 and
    // 0.7, the horizontal one does.
    if (std::fabs(h) >= 0.5f && std::fabs(h) >= std::fabs(v))
        want = static_cast<int>(h > 0.0f ? UiMove::Right : UiMove::Left);
    else if (std::fabs(v) >= 0.5f)
        want = static_cast<int>(v > 0.0f ? UiMove::Up : UiMove::Down);
    // Real time, so repeats keep their pace whatever the time scale.
    const double now = time().realtimeAsDouble();
    if (want < 0) {
        heldMove_ = -1;
    } else if (want != heldMove_) {
        // A new direction moves at once, without waiting for the old one's repeat. With a delay of
        // 0.5 and an interval of 0.1, a push at 2.0 s moves then, at about 2.5 s and at about 2.6
        // s.
        heldMove_ = want;
        nextMoveAt_ = now + repeatDelay;
        move(static_cast<UiMove>(want));
    } else if (now >= nextMoveAt_) {
        // Counted from now and not from the planned time, so a long frame causes one step, not a
        // burst to catch up.
        nextMoveAt_ = now + repeatInterval;
        move(static_cast<UiMove>(want));
    }
    // Comes after the move, so a push and a submit in the same frame act on the newly focused
    // control.
    if (input.getButtonDown(submitButton)) submit();
}

void UiEventSystem::move(UiMove direction) {
    setHovered(nullptr);
    GameObject* current = selected_.get();
    UiSelectable* from = current ? current->getComponent<UiSelectable>() : nullptr;
    // Without a usable focus the push is spent on focusing firstSelected and goes no further.
    if (!from || !from->isActiveAndEnabled()) {
        if (GameObject* first = firstSelected.get(); first && first->activeInHierarchy()) setSelectedGameObject(first);
        return;
    }
    // True means that the control used the push itself, so the focus stays.
    if (from->onMove(direction)) return;
    if (UiSelectable* next = findSelectable(*from, direction)) setSelectedGameObject(&next->gameObject());
}

void UiEventSystem::submit() {
    GameObject* current = selected_.get();
    if (!current) return;
    if (UiSelectable* s = current->getComponent<UiSelectable>(); s && s->isInteractable()) s->onSubmit();
}

UiSelectable* UiEventSystem::findSelectable(const UiSelectable& from, UiMove direction) const {
    // An explicit link to a missing or non-interactable control yields null; the search by
    // position does not step in.
    auto usable = [](GameObject* go) -> UiSelectable* {
        UiSelectable* s = go ? go->getComponent<UiSelectable>() : nullptr;
        return s && s->isInteractable() ? s : nullptr;
    };
    // The cases that break go on to the search by position; Horizontal and Vertical first reject
    // pushes along the other axis.
    switch (from.navigation) {
        case UiNavigation::None: return nullptr;
        case UiNavigation::Explicit:
            switch (direction) {
                case UiMove::Up: return usable(from.selectOnUp.get());
                case UiMove::Down: return usable(from.selectOnDown.get());
                case UiMove::Left: return usable(from.selectOnLeft.get());
                case UiMove::Right: return usable(from.selectOnRight.get());
            }
            return nullptr;
        case UiNavigation::Horizontal:
            if (direction == UiMove::Up || direction == UiMove::Down) return nullptr;
            break;
        case UiNavigation::Vertical:
            if (direction == UiMove::Left || direction == UiMove::Right) return nullptr;
            break;
        case UiNavigation::Automatic: break;
    }
    const Vec2 screen = InputMap::of(world()).frameDevices().screenSize();
    UiFrame fromFrame;
    if (!UiCanvas::frameOf(from.gameObject(), screen, fromFrame)) return nullptr;
    const Vec2 dir = directionOf(direction);
    const Rect fr = fromFrame.canvasRect();
    // Start from the edge of the box facing the push, so that wide neighbours side by side
    // are found before far ones straight ahead.
    const Vec2 origin = fr.center() + Vec2::scale(dir, fr.size() * 0.5f);
    UiSelectable* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    for (UiCanvas* canvas : UiCanvas::roots(world())) {
        canvas->walk(canvas->size(screen), [&](GameObject& go, const UiFrame& f) {
            for (UiSelectable* s : go.getComponents<UiSelectable>()) {
                // A control whose navigation is None can't be reached by this search, though an
                // explicit link or a press can still focus it.
                if (s == &from || !s->isInteractable() || s->navigation == UiNavigation::None) continue;
                const Vec2 to = f.canvasRect().center() - origin;
                const float along = Vec2::dot(dir, to);
                // Drops controls whose centre is behind or level with the starting edge.
                if (along <= 0.0f) continue;
                // Off to the side counts double: the control straight ahead wins a tie.
                const float aside = std::fabs(Vec2::cross(dir, to));
                // A control 100 units ahead and 20 to the side costs 140, so one 130 units
                // straight ahead is preferred.
                const float cost = along + 2.0f * aside;
                // Strictly smaller, so at equal cost the control met first in the walk is kept.
                if (cost < bestCost) {
                    bestCost = cost;
                    best = s;
                }
            }
            // Goes on below each element, as controls may sit under other controls.
            return true;
        });
    }
    return best;
}

}  // namespace qm
