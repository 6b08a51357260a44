#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_selectable.h"

namespace qm {

class UiCanvas;
class UiDragArea;
class UiScrollView;

// The one focused control and the input that drives the UI, once per frame (time scale
// does not matter: menus work while the game is paused).
//   - Pointer (the mouse's left button, or the first finger): the control under it is
//     highlighted; pressing focuses and presses it; releasing over the same control clicks
//     it; a slider follows the held pointer; a drag area above the press point gets the
//     movement.
//   - Keyboard and gamepad, while `sendNavigationEvents`: the "Horizontal" and "Vertical"
//     axes of the input-mapping facility move the focus (again after `repeatDelay`, then
//     every `repeatInterval` seconds of real time while held); "Submit" presses the focused
//     control.
// Whatever has the focus is "selected"; code may select any object or none.
class UiEventSystem final : public Component {
    QM_COMPONENT(UiEventSystem)

public:
    Ref<GameObject> firstSelected;
    bool sendNavigationEvents = true;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    float repeatDelay = 0.5f;
    float repeatInterval = 0.1f;

    // The first active and enabled event system of the world, or null.
    static UiEventSystem* current(World& world);

    GameObject* selected() const { return selected_.get(); }
    void setSelectedGameObject(GameObject* object);
    // The object path of the focused control, "" when none.
    std::string selectedPath() const;

    // One navigation step from the focused control, as a push on the axes makes.
    void move(UiMove direction);
    // Presses the focused control, as "Submit" does.
    void submit();
    // The control a push from `from` in `direction` reaches, or null.
    UiSelectable* findSelectable(const UiSelectable& from, UiMove direction) const;
    // The topmost element that catches the pointer at this window pixel, or null.
    GameObject* raycast(Vec2 windowPixel, Vec2 windowSize, UiFrame* frame = nullptr) const;
    // True in frames where the pointer was over a control or pressed on the UI.
    bool pointerOverUi() const { return pointerOver_; }

    int executionOrder() const override { return -50; }
    void visitFields(FieldVisitor& v) override;
    void update() override;
    void onDisable() override;

private:
    struct Pointer {
        Vec2 position;
        bool down = false;
        bool up = false;
        bool held = false;
        bool moved = false;
    };

    Pointer readPointer() const;
    void updatePointer(const Pointer& p, Vec2 windowSize);
    void updateNavigation();
    void setHovered(UiSelectable* s);
    void releasePress();

    Ref<GameObject> selected_;
    Ref<UiSelectable> hovered_;
    Ref<UiSelectable> pressed_;
    Ref<UiDragArea> dragging_;
    Ref<UiScrollView> scrolling_;
    Vec2 lastPointer_{-1.0f, -1.0f};
    static constexpr float kDragThreshold = 10.0f;  // window pixels
    Vec2 dragFrom_;
    bool dragStarted_ = false;
    bool pointerOver_ = false;
    int heldMove_ = -1;  // UiMove held on the axes, -1 none
    double nextMoveAt_ = 0.0;
};

}  // namespace qm
