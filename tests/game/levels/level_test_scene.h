/*
 * Supplies the scene and the fixture that the level tests share. makeScene creates the objects,
 * wires the switcher to the character, camera, curtain, effect and sound, and returns before any
 * frame has run, so a test can still change fields or stored settings ahead of start-up. The scene
 * owns the scratch folder, the store and the world; its other pointers refer to objects inside
 * that world and die with it. The fixture holds one scene at a time and clears the global
 * references after it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../control/controller_test_scene.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/screen_image.h"
#include "engine/render/sprite_glow.h"
#include "engine/settings/settings_store.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/levels/check_point.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/presentation/basic_camera_tracker.h"
#include "support/temp_dir.h"

// A game scene in miniature, built in code: a floor, the character with its volume guard,
// the following camera, the respawn curtain, a death-effect template, three levels side by
// side (level n starts at x = 20 n, each with a checkpoint marker) and the level switcher
// over them, with a game manager running play and stored settings in a scratch folder.
namespace level_test {

using control_test::kTol;

struct Scene {
    // The order of these three members matters. Members are destroyed in reverse, so the world
    // goes before the store it was given, and the store before the folder with its file.
    qm::test::TempDir dir;
    qm::SettingsStore store{dir.path() / "settings.json"};
    std::unique_ptr<qm::World> world = collision_test::makeWorld();
    control_test::Manager manager;
    control_test::Rig<GroundedCharacterController> player;
    CapsuleVolumeIntegrity* guard = nullptr;
    BasicCameraTracker* camera = nullptr;
    qm::GameObject* curtain = nullptr;
    qm::GameObject* effect = nullptr;
    std::vector<InSceneLevel*> levels;
    std::vector<checkPoint*> checkpoints;
    InSceneLevelSwitcher* switcher = nullptr;
    qm::AudioSource* sound = nullptr;

    static qm::Vec3 startOf(int level) { return {20.0f * static_cast<float>(level), 1.0f, 0.0f}; }

    float curtainAlpha() const { return curtain->getComponent<qm::ScreenImage>()->color.a; }
    qm::Vec3 pos() const { return player.pos(); }
    // Frames of `dt` real seconds each.
    void frames(int n, double dt = 1.0 / 60.0) const {
        for (int i = 0; i < n; ++i) world->runFrame(dt);
    }
};

// `levelNum` is the game manager's chosen level (the switcher starts there).
inline std::unique_ptr<Scene> makeScene(int levelNum = 0) {
    // The scene lives on the heap because the world is given the address of its store; returning
    // the pointer moves no member.
    auto s = std::make_unique<Scene>();
    qm::World& w = *s->world;
    w.setSettings(&s->store);
    s->manager = control_test::addManager(w);
    s->manager.manager->levelNum = levelNum;
    collision_test::addBoxBelow(w, {30.0f, 0.0f, 0.0f}, {80.0f, 1.0f, 1.0f}, "Floor");
    std::vector<InputElement> inputs = control_test::standardInputs();
    inputs.push_back(control_test::element("TeleportEnter", InputElement::InputType::Button));
    // This callback works on the rig it is handed, since s->player is assigned only after
    // addCharacter returns.
    s->player = control_test::addCharacter(
        w, {0.0f, 1.0f, 0.0f},
        [&](control_test::Rig<GroundedCharacterController>& r) {
            r.go->addComponent<qm::Rigidbody>().isKinematic = true;
            r.go->addComponent<qm::CapsuleCollider>();
            s->guard = &r.go->addComponent<CapsuleVolumeIntegrity>();
        },
        std::move(inputs));
    // Stays open until the function returns, so the references between the objects below are all
    // filled in before the batch closes.
    qm::World::CreationBatch batch(w);
    qm::GameObject& cam = w.createObject("Main Camera");
    cam.transform().setPosition({0.0f, 1.0f, -10.0f});
    s->camera = &cam.addComponent<BasicCameraTracker>();
    s->camera->m_Target = s->player.go;

    s->curtain = &w.createObject("Curtain");
    s->curtain->addComponent<qm::ScreenImage>().color = qm::Color(0.0f, 0.0f, 0.0f, 1.0f);
    s->curtain->setActive(false);
    s->effect = &w.createObject("Death Effect");
    s->effect->setActive(false);

    qm::GameObject& root = w.createObject("Game");
    s->switcher = &root.addComponent<InSceneLevelSwitcher>();
    s->sound = &root.addComponent<qm::AudioSource>();
    s->sound->clipName = "checkpoint";
    for (int i = 0; i < 3; ++i) {
        qm::GameObject& go = w.createObject("Level " + std::to_string(i), &root.transform());
        InSceneLevel& level = go.addComponent<InSceneLevel>();
        qm::GameObject& start = w.createObject("Start", &go.transform());
        start.transform().setPosition(Scene::startOf(i));
        level.m_StartPoint = &start.transform();
        // Differs by level, 2, 3 and 4, so a test can tell from the camera's offset which level it
        // was set up for.
        level.prevX = 2.0f + static_cast<float>(i);
        level.prevY = 1.0f;
        level.prevZ = 8.0f;
        qm::GameObject& marker = w.createObject("Checkpoint", &go.transform());
        checkPoint& ck = marker.addComponent<checkPoint>();
        ck.sprite = &marker.addComponent<qm::SpriteGlow>();
        level.checkp = &ck;
        s->levels.push_back(&level);
        s->checkpoints.push_back(&ck);
        // The position in this list is the level's index, so levels have to be added in order.
        s->switcher->m_Levels.push_back(&level);
    }
    s->switcher->m_Character = s->player.controller;
    s->switcher->m_Camera = s->camera;
    s->switcher->huancong = s->curtain;
    s->switcher->exlposion = s->effect;
    s->switcher->myaudio = s->sound;
    return s;
}

// The global references must not outlive a test's world.
struct LevelTest : ::testing::Test {
    // The scene is destroyed here by hand while the global references are still set. Left to the
    // member's own destruction, it would go only after this body had cleared them.
    ~LevelTest() override {
        scene.reset();
        We::theM = nullptr;
        We::eui = nullptr;
    }
    std::unique_ptr<Scene> scene;
};

}  // namespace level_test
