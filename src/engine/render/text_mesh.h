#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer_component.h"
#include "engine/render/text_anchor.h"

namespace qm {

// Text placed in the world at its object's pose; a line is `characterSize` units tall.
class TextMesh final : public RendererComponent {
    QM_COMPONENT(TextMesh)

public:
    std::string text;
    Color color = Color::white();
    float characterSize = 0.5f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool shadow = true;

    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;
};

}  // namespace qm
