#pragma once

#include "engine/physics/collider.h"

namespace qm {

// A capsule along a local axis (0 x, 1 y, 2 z). `height` includes both caps. The radius is
// scaled by the larger of the two cross-axis scales, the height by the axis scale.
class CapsuleCollider final : public Collider {
    QM_COMPONENT(CapsuleCollider)

public:
    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void setCenter(Vec3 c);
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);
    void visitFields(FieldVisitor& visitor) override;
    Shape worldShape() const override;

private:
    Vec3 center_{};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace qm
