#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/enum_info.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/ui/ui_frame.h"

namespace qm {

enum class UiNavigation { None, Horizontal, Vertical, Automatic, Explicit };
QM_ENUM_INFO(UiNavigation, {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4})

enum class UiMove { Left, Right, Up, Down };

// A control the event system can focus and the pointer can press: buttons, sliders,
// toggles. It shows its state by tinting its target graphic (its own first graphic when
// none is set) and by showing `selectionMark` while it has the focus. It can be used while
// `interactable`, enabled and active, and no group above forbids it. Keyboard and gamepad
// navigation leaves it by `navigation`: to the nearest usable control in the pushed
// direction (Automatic; Horizontal or Vertical only along that axis), to the controls set
// in `selectOn...` (Explicit), or not at all (None).
class UiSelectable : public Component {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Ref<GameObject> targetGraphic;
    Ref<GameObject> selectionMark;
    Color normalColor = Color::white();
    Color highlightedColor{1.0f, 0.95f, 0.8f, 1.0f};
    Color pressedColor{0.78f, 0.74f, 0.66f, 1.0f};
    Color selectedColor{1.0f, 0.9f, 0.55f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.66f, 0.55f};
    UiNavigation navigation = UiNavigation::Automatic;
    Ref<GameObject> selectOnUp;
    Ref<GameObject> selectOnDown;
    Ref<GameObject> selectOnLeft;
    Ref<GameObject> selectOnRight;

    // Usable now (see above).
    bool isInteractable() const;
    State state() const;
    bool isSelected() const { return selected_; }

    // --- from the event system ---
    virtual void onSubmit() {}
    // A navigation push while focused; true when the control used it itself (a slider).
    virtual bool onMove(UiMove /*direction*/) { return false; }
    virtual void onPointerDown(Vec2 /*canvasPoint*/, const UiFrame& /*frame*/) {}
    virtual void onPointerDrag(Vec2 /*canvasPoint*/, const UiFrame& /*frame*/) {}
    virtual void onPointerUp() {}
    virtual void onPointerClick() {}
    void setSelected(bool on) { selected_ = on; }
    void setHighlighted(bool on) { highlighted_ = on; }
    void setPressed(bool on) { pressed_ = on; }

    void update() override;
    void onDisable() override;

protected:
    void visitSelectableFields(FieldVisitor& v);
    // Shows the state on the target graphic and the selection mark.
    void applyState(State state);

private:
    bool selected_ = false;
    bool highlighted_ = false;
    bool pressed_ = false;
};

}  // namespace qm
