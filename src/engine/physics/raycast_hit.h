#pragma once

#include "engine/math/vec3.h"

namespace qm {

class Collider;
class Transform;

// One object hit by a query. The pointers stay valid until the end of the frame
// (destruction is deferred); keep a Ref to hold on to them longer.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;            // unit, pointing away from the hit surface
    float distance = 0.0f;  // along the cast; 0 for shapes overlapping at the start
    Collider* collider = nullptr;
    // The rigid body's object when the collider belongs to one, else the collider's object.
    Transform* transform = nullptr;
};

// How a query treats trigger colliders.
enum class TriggerRule {
    UseGlobal,  // the project setting ("queries hit triggers": false)
    Ignore,
    Collide,
};

}  // namespace qm
