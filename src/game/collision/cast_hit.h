#pragma once

#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"

namespace qm {
class Collider;
class Transform;
}  // namespace qm

// A query hit kept beyond the frame it was made in. The engine's hit carries raw pointers
// that die with the frame; this copy holds checked handles instead.
struct CastHit {
    qm::Vec3 point;
    qm::Vec3 normal;
    float distance = 0.0f;
    qm::Ref<qm::Collider> collider;
    qm::Ref<qm::Transform> transform;

    CastHit() = default;
    explicit CastHit(const qm::RaycastHit& hit);
};
