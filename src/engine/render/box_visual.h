#pragma once

#include "engine/data/enum_info.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/renderer_component.h"

namespace qm {

enum class BoxStyle { Plain = 0, Stone = 1, MossyStone = 2, Wood = 3, Metal = 4 };
QM_ENUM_INFO(BoxStyle, {"Plain", 0}, {"Stone", 1}, {"MossyStone", 2}, {"Wood", 3}, {"Metal", 4})

// The visible face of a box: level geometry drawn without hand-made art. Filled in a
// style (stone blocks, mossy stone, planks, metal, plain), rounded, with a soft outline,
// tinted by `color` or by the per-renderer value "_Color". Takes the size and centre of
// the BoxCollider on its object unless `useCollider` is off.
class BoxVisual final : public RendererComponent {
    QM_COMPONENT(BoxVisual)

public:
    BoxStyle style = BoxStyle::MossyStone;
    Color color = Color::rgb8(104, 108, 142);
    Color outlineColor = Color::rgb8(30, 28, 58);
    Color mossColor = Color::rgb8(92, 150, 104);
    float outlineWidth = 0.05f;
    float cornerRadius = 0.1f;
    bool useCollider = true;
    Vec3 size{1.0f, 1.0f, 1.0f};
    Vec3 center{};

    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;
    // Follows the object and its BoxCollider; after changing size, center or useCollider
    // from code, call boundsChanged().
    bool worldBounds(Aabb& out) const override;
    // Box size and centre in the object's local frame (from the collider when used).
    void localBox(Vec3& outCenter, Vec3& outSize) const;
    // Another renderer draws this box in its place (the scenery dressing): it adds no draws
    // but keeps its place among the renderers, so nothing is rearranged mid-frame.
    void setDrawnElsewhere(bool on) { drawnElsewhere_ = on; }
    bool drawnElsewhere() const { return drawnElsewhere_; }

private:
    bool drawnElsewhere_ = false;
};

}  // namespace qm
