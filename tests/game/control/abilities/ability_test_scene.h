#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../collision/collision_test_scene.h"
#include "../controller_test_scene.h"
#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/ability_module.h"
#include "game/control/ability_module_manager.h"
#include "game/control/grounded_character_controller.h"
#include "game/game_registration.h"
#include "game/input/button_input.h"
#include "game/input/player_input.h"
#include "support/game_globals.h"
#include "support/game_runs.h"

// Small scenes for the ability modules: level geometry built in code on layer 0 (as in the
// collision and controller tests), and a character loaded from a scene description the way
// the player prefab builds it, with the module templates a test asks for. The world knows
// every game component, so the manager can copy its templates.
namespace ability_test {

using Json = nlohmann::json;
using qm::Vec2;
using qm::Vec3;

using qm::test::gameHooks;

inline std::unique_ptr<qm::World> makeWorld(const qm::RuntimeHooks& hooks = gameHooks()) {
    qm::WorldOptions options;
    options.registry = &hooks.registry;
    auto world = std::make_unique<qm::World>(std::move(options));
    for (const auto& setup : hooks.worldSetup) setup(*world);
    return world;
}

// Every input the modules read, with an axis of the same name to sample.
inline void addInputAxes(qm::World& world) {
    std::vector<qm::InputAxis> axes;
    for (const char* name : {"MoveUD", "MoveRL", "Jump", "Jump1", "Crouch", "Sprint", "Dash", "ClimbRelease"})
        axes.push_back({name, qm::InputAxis::kDefaultDeadZone, {}});
    qm::InputMap::of(world).setAxes(std::move(axes));
}

inline Json button(const std::string& name) {
    return {{"m_Name", name}, {"m_InputType", "Button"}, {"m_DeviceInputType", "Button"}, {"m_ButtonName", name}};
}
inline Json direction(const std::string& name, float threshold) {
    return {{"m_Name", name}, {"m_InputType", "Direction"}, {"m_HorizontalAxisName", "MoveRL"},
            {"m_VerticalAxisName", "MoveUD"}, {"m_DirectionThreshold", threshold}};
}
inline Json allInputs() {
    return Json::array({direction("Move", 0.6f), button("Jump"), button("Crouch"), button("Sprint"), button("Dash"),
                        direction("Aim", 0.5f), button("ClimbRelease")});
}

// A module template: its type, priority, name and any further fields.
inline Json module(const std::string& type, int priority, const std::string& name, Json fields = Json::object()) {
    Json c = std::move(fields);
    c["type"] = type;
    c["m_Priority"] = priority;
    c["m_ModuleName"] = name;
    return c;
}

// The character's scene object: the capsule body on the player layer, the solver, its
// kinematic body and volume, the grounded controller at the designer defaults, the inputs
// and a manager with one slot per template (templates stored inactive, as in the prefab).
inline Json characterJson(Vec3 position, const std::vector<Json>& templates, Json inputs = allInputs()) {
    Json slots = Json::array();
    Json children = Json::array();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const std::string name = "T" + std::to_string(i);
        children.push_back({{"name", name}, {"components", Json::array({templates[i]})}});
        slots.push_back({{"m_AbilityModuleTemplate",
                          {{"ref", "Player/Templates/" + name}, {"component", templates[i]["type"]}}}});
    }
    const auto self = [](const char* type) { return Json{{"ref", "Player"}, {"component", type}}; };
    return {
        {"name", "Player"},
        {"layer", collision_test::kPlayerLayer},
        {"position", {position.x, position.y, position.z}},
        {"components",
         Json::array({
             {{"type", "ControlledCapsuleCollider"},
              {"m_LayerMask", 0x7FFFFFFB},
              {"m_CapsuleMovingColliderSolver", self("CapsuleMovingColliderSolver")}},
             {{"type", "CapsuleMovingColliderSolver"}, {"m_ControlledCollider", self("ControlledCapsuleCollider")}},
             {{"type", "Rigidbody"}, {"isKinematic", true}},
             {{"type", "CapsuleCollider"}, {"radius", 0.25}, {"height", 2.0}, {"direction", 1}},
             {{"type", "GroundedCharacterController"},
              {"m_ControlledCollider", self("ControlledCapsuleCollider")},
              {"m_AbilityManager", self("AbilityModuleManager")}},
             {{"type", "AbilityModuleManager"}, {"m_AbilitySlots", slots}},
             {{"type", "PlayerInput"}, {"m_CharacterController", self("GroundedCharacterController")}, {"m_Inputs", inputs}},
         })},
        {"children", Json::array({{{"name", "Templates"}, {"active", false}, {"children", children}}})},
    };
}

struct Character {
    qm::GameObject* go = nullptr;
    ControlledCapsuleCollider* collider = nullptr;
    GroundedCharacterController* controller = nullptr;
    AbilityModuleManager* manager = nullptr;
    PlayerInput* input = nullptr;

    template <class T>
    T* module(const std::string& name) const {
        return dynamic_cast<T*>(manager->GetModuleWithName(name));
    }
    std::string running() const { return controller->GetRunningModuleName(); }
    ButtonInput& button(const std::string& name) const { return *input->GetButton(name); }
    void press(const std::string& name) const { button(name).SetOverride(true, true); }
    void release(const std::string& name) const { button(name).SetOverride(true, false); }
    Vec2 vel() const { return collider->GetVelocity(); }
    Vec3 pos() const { return collider->GetCapsuleTransform().GetPosition(); }
};

// Loads a scene description and reports its problems as a test failure.
inline std::vector<qm::GameObject*> load(qm::World& world, const Json& objects) {
    qm::DataProblems problems;
    auto roots = qm::SceneLoader(world, problems).loadSceneJson({{"objects", objects}}, "inline");
    for (const auto& p : problems.all()) ADD_FAILURE() << p.text();
    return roots;
}

inline Character addCharacter(qm::World& world, Vec3 position, const std::vector<Json>& templates,
                              Json inputs = allInputs()) {
    Character c;
    c.go = load(world, Json::array({characterJson(position, templates, std::move(inputs))})).front();
    c.collider = c.go->getComponent<ControlledCapsuleCollider>();
    c.controller = c.go->getComponent<GroundedCharacterController>();
    c.manager = c.go->getComponent<AbilityModuleManager>();
    c.input = c.go->getComponent<PlayerInput>();
    return c;
}

using control_test::setMove;
using control_test::step;

// Puts the stick at `v` and steps until the character's movement input reads it (the
// joystick reports a frame late and is sampled at the end of a frame).
inline void holdMove(qm::World& world, const Character& c, Vec2 v) {
    setMove(world, v);
    const Vec2 target = Vec2::clampLength(v, 1.0f);
    for (int i = 0; i < 5 && (c.controller->GetInputMovement() - target).length() > 1e-5f; ++i) step(world);
}

// A world with play running; the global references are cleared with it.
struct AbilityTest : ::testing::Test {
    const qm::RuntimeHooks& hooks;
    std::unique_ptr<qm::World> world;
    explicit AbilityTest(const qm::RuntimeHooks& h = gameHooks()) : hooks(h) { freshWorld(); }
    ~AbilityTest() override { dropWorld(); }

    // An empty world with play running, replacing the current one.
    void freshWorld() {
        dropWorld();
        world = makeWorld(hooks);
        control_test::addManager(*world);
        addInputAxes(*world);
    }

private:
    void dropWorld() {
        world.reset();
        qm::test::resetGameGlobals();
    }
};

}  // namespace ability_test
