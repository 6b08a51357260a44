#pragma once

#include "engine/physics/collider.h"

namespace qm {

// A sphere; its radius is scaled by the largest absolute axis of the lossy scale.
class SphereCollider final : public Collider {
    QM_COMPONENT(SphereCollider)

public:
    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(Vec3 c);
    void setRadius(float r);
    void visitFields(FieldVisitor& visitor) override;
    Shape worldShape() const override;

private:
    Vec3 center_{};
    float radius_ = 0.5f;
};

}  // namespace qm
