#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace qm {
struct Bounds;
}

class checkPoint;

// One level of the game scene: where the character starts, the camera offsets to use in
// it and its checkpoint marker. A level is one file under content/levels/, placed side by
// side with the others in the game scene; the level switcher lists them.
class InSceneLevel final : public qm::Component {
    QM_COMPONENT(InSceneLevel)

public:
    qm::Ref<qm::Transform> m_StartPoint;
    // Camera depth distance, horizontal and vertical offsets in this level.
    float prevZ = 10.0f;
    float prevX = 5.0f;
    float prevY = 0.0f;
    qm::Ref<checkPoint> checkp;

    // The start point's position; the level's own without a start point.
    qm::Vec3 GetStartPosition() const;
    // The union of the solid colliders under the level (its extent in the debug view);
    // false when it has none.
    bool GetBounds(qm::Bounds& o_Bounds) const;

    void visitFields(qm::FieldVisitor& v) override;
};
