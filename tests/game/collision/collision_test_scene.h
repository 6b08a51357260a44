#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "game/collision/controlled_capsule_collider.h"
#include "support/test_world.h"

// Small scenes for the collision body, built in code. Level geometry sits on layer 0, the
// character on layer 31 (the player layer) with a mask of every other layer. The default
// character (radius 0.25, length 1.5) is 2 high: centered at y = 1 it stands on y = 0.
namespace collision_test {

inline constexpr float kTol = 1e-4f;
inline constexpr int kPlayerLayer = 31;

inline std::unique_ptr<qm::World> makeWorld() {
    auto world = qm::test::makeWorld();
    qm::PhysicsWorld::of(*world);
    return world;
}

// A box of the given size centered at `center`, turned `zDegrees` about the depth axis.
inline qm::GameObject& addBox(qm::World& world, qm::Vec3 center, qm::Vec3 size, float zDegrees = 0.0f,
                              const std::string& name = "Box") {
    qm::GameObject& box = world.createObject(name);
    box.transform().setPositionAndRotation(center, qm::Quat::euler(0.0f, 0.0f, zDegrees));
    box.addComponent<qm::BoxCollider>().setSize({size.x, size.y, 4.0f});
    return box;
}

// A box whose top face (before turning) has its center at `topCenter`.
inline qm::GameObject& addBoxBelow(qm::World& world, qm::Vec3 topCenter, qm::Vec3 size,
                                   const std::string& name = "Box") {
    return addBox(world, topCenter - qm::Vec3(0.0f, size.y * 0.5f, 0.0f), size, 0.0f, name);
}

// The floor: its top at y = 0.
inline qm::GameObject& addFloor(qm::World& world, float top = 0.0f) {
    return addBoxBelow(world, {0.0f, top, 0.0f}, {40.0f, 1.0f, 1.0f}, "Floor");
}

// The face of a box turned `degrees` about z, passing through `point` with the face's
// outward normal `normal` (the turned local +y): a slope, an overhang, a leaning wall.
inline qm::GameObject& addSlab(qm::World& world, qm::Vec3 point, float degrees, qm::Vec3 size = {4.0f, 1.0f, 1.0f},
                               const std::string& name = "Slab") {
    const qm::Quat turn = qm::Quat::euler(0.0f, 0.0f, degrees);
    const qm::Vec3 normal = turn * qm::Vec3::up();
    return addBox(world, point - normal * (size.y * 0.5f), size, degrees, name);
}

// A character created the way a scene creates it: fields set before awake, start at the
// first frame. `configure` may change tunables before awake.
template <class Configure>
ControlledCapsuleCollider& addCharacter(qm::World& world, qm::Vec3 position, Configure configure) {
    ControlledCapsuleCollider* collider = nullptr;
    {
        qm::World::CreationBatch batch(world);
        qm::GameObject& go = world.createObject("Character");
        go.setLayer(kPlayerLayer);
        go.transform().setPosition(position);
        collider = &go.addComponent<ControlledCapsuleCollider>();
        configure(*collider);
    }
    return *collider;
}

inline ControlledCapsuleCollider& addCharacter(qm::World& world, qm::Vec3 position) {
    return addCharacter(world, position, [](ControlledCapsuleCollider&) {});
}

// Runs frames of one physics step each (0.02 s).
inline void step(qm::World& world, int frames = 1) { qm::test::stepFrames(world, frames); }

}  // namespace collision_test

// Readable failures for the engine's vectors.
namespace collision_test {
inline std::string text(qm::Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
inline std::string text(qm::Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace collision_test

#define EXPECT_VEC_NEAR(actual, expected, tol)                                                           \
    do {                                                                                                 \
        const auto a_ = (actual);                                                                        \
        const auto e_ = (expected);                                                                      \
        EXPECT_LE((a_ - e_).length(), (tol))                                                             \
            << "actual " << collision_test::text(a_) << " expected " << collision_test::text(e_);       \
    } while (0)
