#pragma once

#include <vector>

#include "engine/math/vec3.h"

namespace qm {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One contact point seen from the receiving collider.
struct ContactPoint {
    Vec3 point;               // on the receiver's surface
    Vec3 normal;              // from the other body toward the receiver
    float separation = 0.0f;  // signed distance, negative when penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact report: point − normal × separation lies on the other's surface.
class Collision {
public:
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;  // the other's rigid body, if any
    Transform* transform = nullptr;  // the other's rigid body object, else its collider object
    GameObject* gameObject = nullptr;
    std::vector<ContactPoint> contacts;
};

}  // namespace qm
