#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/ui/ui_frame.h"

namespace qm {

class UiDrawContext;

// Something a canvas draws in its element's box: an image, a text. `color` is the designer's
// (and animations'); the tint is set by the control that uses the graphic to show its state
// (normal, highlighted, pressed, selected, disabled). With `raycastTarget` the graphic
// catches the pointer for the controls above it.
class UiGraphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    // color × tint, with the groups' alpha.
    Color drawColor(const UiFrame& frame) const;

    virtual void draw(UiDrawContext& context, const UiFrame& frame) = 0;

protected:
    void visitGraphicFields(FieldVisitor& v);

private:
    Color tint_ = Color::white();
};

}  // namespace qm
