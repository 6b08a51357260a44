#pragma once

#include "engine/math/vec3.h"

namespace qm {
class Transform;
}

// What the ledge abilities ask about a grabbable ledge beside the character's head.
class CEdgeCastInfo {
public:
    virtual ~CEdgeCastInfo() = default;

    // A grabbable ledge was found at the last refresh.
    bool m_HasHitEdge = false;

    virtual qm::Vec3 GetUpDirection() const = 0;
    virtual qm::Vec3 GetProposedHeadPoint() const = 0;
    virtual qm::Vec3 GetWallNormal() const = 0;
    virtual qm::Vec3 GetEdgeNormal() const = 0;
    virtual qm::Vec3 GetEdgePoint() const = 0;
    virtual qm::Transform* GetEdgeTransform() const = 0;
};
