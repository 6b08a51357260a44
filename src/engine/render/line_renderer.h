#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/renderer_component.h"

namespace qm {

// A line through its points (two for a laser beam), its width going from `startWidth`
// to `endWidth` and its colour from `startColor` to `endColor`. With `glow` it is drawn
// as light (a bright core in a soft halo, added to what is behind); otherwise flat.
// Points are in world space unless `useWorldSpace` is off. No points: nothing is drawn.
class LineRenderer final : public RendererComponent {
    QM_COMPONENT(LineRenderer)

public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::rgb8(255, 92, 80);
    Color endColor = Color::rgb8(255, 140, 90);
    bool useWorldSpace = true;
    bool glow = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int count) { positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
    void setPosition(int index, Vec3 p);
    Vec3 getPosition(int index) const;
    void setWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }

    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;
};

}  // namespace qm
