#pragma once

#include <vector>

#include "engine/ui/ui_call.h"
#include "engine/ui/ui_selectable.h"

namespace qm {

// A horizontal value control from `minValue` to `maxValue`. Pressing or dragging the
// pointer across its box sets the value; left and right with the focus step it by a tenth
// of the range (by 1 with `wholeNumbers`); up and down navigate on. Every change of the
// value, from the player or from code, runs `onValueChanged` with the new value. The fill
// object's right anchor and the handle's anchors follow the value.
class UiSlider final : public UiSelectable {
    QM_COMPONENT(UiSlider)

public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    std::vector<UiCall> onValueChanged;

    float value() const { return value_; }
    void setValue(float value);
    // Without running onValueChanged.
    void setValueWithoutNotify(float value);
    float normalizedValue() const;

    bool onMove(UiMove direction) override;
    void onPointerDown(Vec2 canvasPoint, const UiFrame& frame) override;
    void onPointerDrag(Vec2 canvasPoint, const UiFrame& frame) override;
    void visitFields(FieldVisitor& v) override;
    void awake() override;

private:
    float clampValue(float v) const;
    void placeVisuals();

    float value_ = 0.0f;
};

}  // namespace qm
