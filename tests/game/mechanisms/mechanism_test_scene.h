#pragma once

#include <string>

#include "../levels/level_test_scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/levels/in_scene_level_switcher.h"

// The level test scene (floor top y = 0, the character standing at x = 0, three levels,
// the level switcher) with helpers to add the mechanisms' volumes and bodies.
namespace mechanism_test {

using level_test::kTol;
using level_test::LevelTest;
using level_test::makeScene;
using level_test::Scene;

// An object with a box trigger volume of `size` centered at `at`, on the Default layer.
inline qm::GameObject& addVolume(Scene& s, const std::string& name, qm::Vec3 at, qm::Vec3 size = {1.0f, 2.0f, 1.0f}) {
    qm::GameObject& go = s.world->createObject(name);
    go.transform().setPosition(at);
    auto& box = go.addComponent<qm::BoxCollider>();
    box.setSize(size);
    box.isTrigger = true;
    return go;
}

// A kinematic box body (0.5 wide) on `layer`; starts out of every volume of the tests.
inline qm::GameObject& addBody(Scene& s, qm::Vec3 at, int layer, const std::string& name = "Crate") {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& go = s.world->createObject(name);
    go.setLayer(layer);
    go.transform().setPosition(at);
    go.addComponent<qm::Rigidbody>().isKinematic = true;
    go.addComponent<qm::BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
    return go;
}

// Puts the character standing at x (its centre at y = 1).
inline void placeCharacter(Scene& s, float x, float y = 1.0f) {
    s.player.controller->SpawnAndResetAtPosition({x, y, 0.0f});
}

// Physics steps, one per frame.
inline void steps(Scene& s, int n) { s.frames(n, 0.02); }

inline void raiseLevelStart() { InSceneLevelSwitcher::OnLevelStart.Raise(); }

}  // namespace mechanism_test
