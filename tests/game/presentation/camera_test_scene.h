#pragma once

#include <memory>

#include "../collision/collision_test_scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/presentation/basic_camera_tracker.h"

// A camera named "Main Camera" at (0, 0, -10) with a tracker following a character body
// (radius 0.25, length 1.5) placed in the air, with no level geometry.
namespace camera_test {

struct Scene {
    std::unique_ptr<qm::World> world;
    qm::GameObject* camera = nullptr;
    qm::Camera* lens = nullptr;
    BasicCameraTracker* tracker = nullptr;
    ControlledCapsuleCollider* character = nullptr;

    qm::Vec3 cameraPos() const { return camera->transform().position(); }
    void placeCamera(qm::Vec3 p) const { camera->transform().setPosition(p); }
    void placeCharacter(qm::Vec3 p) const { character->SetPosition(p); }
};

// `configure` runs before the tracker awakes (it takes its target's collider then).
template <class Configure>
Scene makeScene(Configure configure, qm::Vec3 characterAt = {0.0f, 5.0f, 0.0f}) {
    Scene s;
    s.world = collision_test::makeWorld();
    s.character = &collision_test::addCharacter(*s.world, characterAt);
    qm::World::CreationBatch batch(*s.world);
    s.camera = &s.world->createObject("Main Camera");
    s.camera->transform().setPosition({0.0f, 0.0f, -10.0f});
    s.lens = &s.camera->addComponent<qm::Camera>();
    s.lens->orthographicSize = 10.0f;
    s.tracker = &s.camera->addComponent<BasicCameraTracker>();
    s.tracker->m_Target = &s.character->gameObject();
    configure(*s.tracker);
    return s;
}

inline Scene makeScene() {
    return makeScene([](BasicCameraTracker&) {});
}

}  // namespace camera_test
