#pragma once

#include <string>

#include "engine/render/text_anchor.h"
#include "engine/ui/ui_graphic.h"

namespace qm {

// Text in the element's box, placed by `alignment` (the box's point that the text block's
// same point sits on), through the font atlas, so Chinese and English both draw. '\n'
// starts a line. With `fitWidth` a line too wide for the box is drawn smaller, down to
// half size, rather than spilling over.
class UiText final : public UiGraphic {
    QM_COMPONENT(UiText)

public:
    std::string text;
    float fontSize = 28.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool shadow = true;
    bool fitWidth = true;

    UiText() { raycastTarget = false; }

    void visitFields(FieldVisitor& v) override;
    void draw(UiDrawContext& context, const UiFrame& frame) override;
};

}  // namespace qm
