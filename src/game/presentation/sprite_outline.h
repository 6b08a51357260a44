#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace qm {
class SpriteRenderer;
}

// Outlines the sprite on its object while enabled: writes the outline values into the
// sprite's own material values each frame (keeping the others), and turns the outline off
// when disabled.
class SpriteOutline final : public qm::Component {
    QM_COMPONENT(SpriteOutline)

public:
    static constexpr int kMaxOutlineSize = 16;

    qm::Color color = qm::Color::white();
    // Texels, 0 to kMaxOutlineSize.
    int outlineSize = 1;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    void UpdateOutline(bool a_Outline);

    qm::Ref<qm::SpriteRenderer> spriteRenderer;
};
