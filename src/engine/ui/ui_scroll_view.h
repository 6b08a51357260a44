#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"

namespace qm {

// A vertical list taller than its box: `content` (anchored to the top of this element)
// slides up and down inside the box, which masks it (give it a UiMask). The list follows the
// keyboard and gamepad focus so that the focused control is always in view, turns with the
// mouse wheel over the box, and follows a finger or mouse drag started on it.
class UiScrollView final : public Component {
    QM_COMPONENT(UiScrollView)

public:
    Ref<GameObject> content;
    float wheelStep = 60.0f;
    float margin = 8.0f;

    // How far the content is scrolled (0: its top at the top of the box) and the most it can be.
    float offset() const;
    float maxOffset() const;
    void scrollTo(float offset);
    void drag(Vec2 delta) { scrollTo(offset() + delta.y); }

    void visitFields(FieldVisitor& v) override;
    void update() override;

private:
    bool frames(struct UiFrame& view, struct UiFrame& list) const;
    void keepInView(GameObject& focused);

    Ref<GameObject> lastFocused_;
};

}  // namespace qm
