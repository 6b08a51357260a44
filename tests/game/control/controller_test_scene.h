#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../collision/collision_test_scene.h"
#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/input/on_screen_joystick.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/input/button_input.h"
#include "game/input/controll.h"
#include "game/input/player_input.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "support/game_globals.h"

// Small scenes for the character controllers, built in code on the collision test scenes:
// level geometry on layer 0, the character on the player layer standing on y = 0 when its
// center is at y = 1. A game manager with the on-screen controls runs play; the movement
// input comes through the joystick like in the game, jumps through the "Jump" button's
// override (the same edge and latch path as a device).
namespace control_test {

using collision_test::kPlayerLayer;
using collision_test::kTol;

struct Manager {
    theManager* manager = nullptr;
    Controll* controls = nullptr;
    qm::OnScreenJoystick* joystick = nullptr;
};

// The buttons the standard inputs read, so sampling them finds their axes.
inline void addButtonAxes(qm::World& world) {
    std::vector<qm::InputAxis> axes;
    for (const char* name : {"MoveUD", "MoveRL", "Jump", "Jump1"}) axes.push_back({name, qm::InputAxis::kDefaultDeadZone, {}});
    qm::InputMap::of(world).setAxes(std::move(axes));
}

inline Manager addManager(qm::World& world, bool inGame = true) {
    addButtonAxes(world);
    Manager m;
    qm::World::CreationBatch batch(world);
    qm::GameObject& go = world.createObject("theManager");
    m.joystick = &go.addComponent<qm::OnScreenJoystick>();
    m.controls = &go.addComponent<Controll>();
    m.controls->JoystickScript = m.joystick;
    m.manager = &go.addComponent<theManager>();
    m.manager->controll = m.controls;
    m.manager->inGame = inGame;
    return m;
}

inline InputElement element(const std::string& name, InputElement::InputType type, float threshold = 0.0f) {
    InputElement e;
    e.m_Name = name;
    e.m_InputType = type;
    e.m_ButtonName = name;
    e.m_DirectionThreshold = threshold;
    return e;
}

inline std::vector<InputElement> standardInputs() {
    std::vector<InputElement> inputs;
    inputs.push_back(element("Move", InputElement::InputType::Direction, 0.6f));
    inputs.push_back(element("Jump", InputElement::InputType::Button));
    return inputs;
}

template <class Controller>
struct Rig {
    qm::GameObject* go = nullptr;
    ControlledCapsuleCollider* collider = nullptr;
    CapsuleMovingColliderSolver* solver = nullptr;
    Controller* controller = nullptr;
    PlayerInput* input = nullptr;

    ButtonInput& jump() const { return *input->GetButton("Jump"); }
    void press() const { jump().SetOverride(true, true); }
    void release() const { jump().SetOverride(true, false); }
    qm::Vec2 vel() const { return collider->GetVelocity(); }
    qm::Vec3 pos() const { return collider->GetCapsuleTransform().GetPosition(); }
};

// A character put together like the player prefab. Grounded controllers start from the
// designer defaults; `configure` runs before creation.
template <class Controller = GroundedCharacterController, class Configure>
Rig<Controller> addCharacter(qm::World& world, qm::Vec3 position, Configure configure,
                             std::vector<InputElement> inputs = standardInputs()) {
    Rig<Controller> rig;
    qm::World::CreationBatch batch(world);
    qm::GameObject& go = world.createObject("Player");
    go.setLayer(kPlayerLayer);
    go.transform().setPosition(position);
    rig.go = &go;
    rig.collider = &go.addComponent<ControlledCapsuleCollider>();
    rig.solver = &go.addComponent<CapsuleMovingColliderSolver>();
    rig.solver->m_ControlledCollider = rig.collider;
    rig.collider->SetMovementSolver(rig.solver);
    rig.controller = &go.addComponent<Controller>();
    if constexpr (std::is_same_v<Controller, GroundedCharacterController>) rig.controller->Reset();
    rig.controller->SetControlledCollider(rig.collider);
    rig.input = &go.addComponent<PlayerInput>();
    rig.input->m_CharacterController = rig.controller;
    rig.input->m_Inputs = std::move(inputs);
    configure(rig);
    return rig;
}

template <class Controller = GroundedCharacterController>
Rig<Controller> addCharacter(qm::World& world, qm::Vec3 position) {
    return addCharacter<Controller>(world, position, [](Rig<Controller>&) {});
}

// The joystick reports at the start of the next frame; the input model samples it at that
// frame's end, so the controller moves with it from the frame after.
inline void setMove(qm::World& world, qm::Vec2 v) { qm::InputMap::of(world).setScriptedJoystick(v); }

inline void step(qm::World& world, int frames = 1) { collision_test::step(world, frames); }

// Every test builds its own world; the global references must not outlive it.
struct ControllerTest : ::testing::Test {
    std::unique_ptr<qm::World> world = collision_test::makeWorld();
    ~ControllerTest() override {
        world.reset();
        qm::test::resetGameGlobals();
    }
};

}  // namespace control_test
