/*
 * Gives each test a fresh world and fills it through object(), which every other builder calls
 * before adding its component. Poses are set as local values, so with a parent they are relative
 * to it. The references handed back point into the scene's world and must not outlive the scene.
 * namesOf() keeps the order of the results, so comparing names checks order as well as membership.
 */
#pragma once

// A small scene builder for the physics world tests: objects with colliders placed by
// pose, and helpers that read query results by object name.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_world.h"

namespace qm::test {

class PhysicsScene {
public:
    std::unique_ptr<World> world = makeWorld();
    // Initialised from world, so it must stay declared after it.
    PhysicsWorld& physics = PhysicsWorld::of(*world);

    GameObject& object(const std::string& name, Vec3 position, Quat rotation = Quat::identity(),
                       Vec3 scale = Vec3::one(), Transform* parent = nullptr) {
        GameObject& go = world->createObject(name, parent);
        go.transform().setLocalPosition(position);
        go.transform().setLocalRotation(rotation);
        go.transform().setLocalScale(scale);
        return go;
    }
    BoxCollider& box(const std::string& name, Vec3 position, Vec3 size = Vec3::one(),
                     Quat rotation = Quat::identity(), Transform* parent = nullptr) {
        auto& c = object(name, position, rotation, Vec3::one(), parent).addComponent<BoxCollider>();
        c.setSize(size);
        return c;
    }
    SphereCollider& sphere(const std::string& name, Vec3 position, float radius, Transform* parent = nullptr) {
        auto& c = object(name, position, Quat::identity(), Vec3::one(), parent).addComponent<SphereCollider>();
        c.setRadius(radius);
        return c;
    }
    // The height includes both caps: radius 0.5 and height 2 leave a straight core of length 1.
    CapsuleCollider& capsule(const std::string& name, Vec3 position, float radius, float height,
                             Transform* parent = nullptr) {
        auto& c = object(name, position, Quat::identity(), Vec3::one(), parent).addComponent<CapsuleCollider>();
        c.setRadius(radius);
        c.setHeight(height);
        return c;
    }
    // A kinematic body on its own object.
    Rigidbody& body(const std::string& name, Vec3 position) {
        return object(name, position).addComponent<Rigidbody>();
    }
};

inline std::vector<std::string> namesOf(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
}

// For overlap queries, which return colliders without hit records.
inline std::vector<std::string> namesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::string> out;
    for (const Collider* c : colliders) out.push_back(c->gameObject().name());
    return out;
}

}  // namespace qm::test
