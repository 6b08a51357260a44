#pragma once

#include "engine/physics/collider.h"

namespace qm {

// A box in the object's local frame, scaled per axis by the object's lossy scale.
class BoxCollider final : public Collider {
    QM_COMPONENT(BoxCollider)

public:
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    void setCenter(Vec3 c);
    void setSize(Vec3 s);
    void visitFields(FieldVisitor& visitor) override;
    Shape worldShape() const override;

private:
    Vec3 center_{};
    Vec3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace qm
