/*
 * Keeps a number inside the slider's range and mirrors it in the anchors of the fill and the
 * handle. Navigation and pointer input each work out a candidate and pass it to setValue, which
 * clamps, compares, stores, places the visuals and then runs the calls. awake and
 * setValueWithoutNotify store and place without running them.
 */
#include "engine/ui/ui_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/field_visitor.h"
#include "engine/ui/ui_rect.h"

namespace qm {

void UiSlider::visitFields(FieldVisitor& v) {
    v.field("minValue", minValue);
    v.field("maxValue", maxValue);
    v.field("wholeNumbers", wholeNumbers);
    v.field("value", value_);
    v.field("fillRect", fillRect, "object whose right anchor follows the value");
    v.field("handleRect", handleRect, "object whose anchors follow the value");
    v.field("onValueChanged", onValueChanged, "calls made with the new value");
    visitSelectableFields(v);
}

void UiSlider::awake() {
    // visitFields exposes value_ directly, past the clamp in the setters, so it is brought into
    // range here.
    value_ = clampValue(value_);
    placeVisuals();
}

float UiSlider::clampValue(float v) const {
    // NaN and infinities become minValue before the clamp, which cannot order a NaN.
    if (!std::isfinite(v)) v = minValue;
    // std::clamp needs its lower bound first, so the ends are sorted; minValue may be the larger
    // one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float UiSlider::normalizedValue() const {
    // Equal ends would divide by zero, so they count as 0. In a reversed range minValue still maps
    // to 0 and maxValue to 1.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void UiSlider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    placeVisuals();
}

void UiSlider::setValue(float v) {
    const float next = clampValue(v);
    // Compared after clamping, so pushing against an end of the range runs no calls.
    if (next == value_) return;
    value_ = next;
    placeVisuals();
    // Runs last, so that a call which reads the slider finds the new value.
    UiCallList::invoke(onValueChanged, gameObject(), value_);
}

void UiSlider::placeVisuals() {
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (GameObject* fill = fillRect.get())
        if (UiRect* r = fill->getComponent<UiRect>()) r->anchorMax.x = t;
    if (GameObject* handle = handleRect.get())
        if (UiRect* r = handle->getComponent<UiRect>()) r->anchorMin.x = r->anchorMax.x = t;
}

bool UiSlider::onMove(UiMove direction) {
    if (direction != UiMove::Left && direction != UiMove::Right) return false;
    // Left and right count as used even while the slider is locked, so the push is not reported as
    // free for navigation.
    if (!isInteractable()) return true;
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    setValue(value_ + (direction == UiMove::Right ? step : -step));
    return true;
}

void UiSlider::onPointerDown(Vec2 p, const UiFrame& frame) { onPointerDrag(p, frame); }

void UiSlider::onPointerDrag(Vec2 p, const UiFrame& frame) {
    if (!isInteractable()) return;
    const Rect box = frame.canvasRect();
    if (box.width <= 0.0f) return;
    // A press at x 150 on a box that starts at 100 and is 200 wide gives 0.25, which is 2 in a
    // range of 0 to 8. A drag past either side stays at that end.
    const float t = std::clamp((p.x - box.x) / box.width, 0.0f, 1.0f);
    setValue(minValue + (maxValue - minValue) * t);
}

}  // namespace qm
