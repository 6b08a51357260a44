#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/data/layer_mask.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"

namespace qm {

class Collider;
class Rigidbody;
class World;

// The world's physics: exact queries against box, sphere and capsule colliders, trigger
// events and contact reports for kinematic bodies. Queries see the transforms as they are
// at the moment of the call. Results of the "All" queries come in ascending collider
// creation order. NaN or infinite arguments log an error and hit nothing. The forms that
// fill a caller's vector (cleared first) let a caller that keeps the vector cast without
// touching the heap.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    // The physics of a world, created on first use.
    static PhysicsWorld& of(World& world);

    // Every layer except "Ignore Raycast".
    LayerMask defaultRaycastLayers() const;

    // Closest hit of a ray; a ray that starts inside a collider does not hit it.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = LayerMask::all(), TriggerRule triggers = TriggerRule::UseGlobal);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = LayerMask::all(),
                                       TriggerRule triggers = TriggerRule::UseGlobal);
    void raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                    LayerMask mask = LayerMask::all(), TriggerRule triggers = TriggerRule::UseGlobal);
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          LayerMask mask, TriggerRule triggers = TriggerRule::UseGlobal);
    void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                       std::vector<RaycastHit>& hits, TriggerRule triggers = TriggerRule::UseGlobal);
    // A capsule from sphere centre p1 to sphere centre p2 swept along `direction`.
    std::vector<RaycastHit> capsuleCastAll(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance,
                                           LayerMask mask, TriggerRule triggers = TriggerRule::UseGlobal);
    void capsuleCastAll(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                        std::vector<RaycastHit>& hits, TriggerRule triggers = TriggerRule::UseGlobal);
    // Would the capsule run into anything? Shapes it already touches or overlaps at the start
    // do not count (capsuleCastAll reports those with distance 0; checkCapsule tests them).
    bool capsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                     TriggerRule triggers = TriggerRule::UseGlobal);
    bool checkCapsule(Vec3 p1, Vec3 p2, float radius, LayerMask mask, TriggerRule triggers = TriggerRule::UseGlobal);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask,
                                         TriggerRule triggers = TriggerRule::UseGlobal);
    void overlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       TriggerRule triggers = TriggerRule::UseGlobal);

    // Stops (or restores) contacts and trigger events between two colliders; queries are unaffected.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnored(const Collider& a, const Collider& b) const;

    std::size_t colliderCount() const;

    // EngineSystem: kinematic bodies moved, then trigger and contact events dispatched.
    void physicsStage(World& world) override;

    // Used by colliders and bodies.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void bodyChanged(Rigidbody& body, bool present);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qm
