#include "engine/runtime/runtime_hooks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/world.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animation_state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_map.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/particles/particle_system.h"
#include "engine/render/box_visual.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/screen_text.h"
#include "engine/render/sprite_animation_player.h"
#include "engine/render/sprite_glow.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace qm {

const ScriptEventHandler* RuntimeHooks::findEvent(const nlohmann::json& event) const {
    for (const auto& h : scriptEvents)
        if (event.contains(h.key)) return &h;
    return nullptr;
}

double traceNumber(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

nlohmann::json traceVec(float x, float y) { return {traceNumber(x), traceNumber(y)}; }
nlohmann::json traceVec(float x, float y, float z) { return {traceNumber(x), traceNumber(y), traceNumber(z)}; }

namespace {

bool validateAxis(const nlohmann::json& e, std::string& error) {
    if (!e["axis"].is_string()) error = "\"axis\" must be an axis name";
    else if (!e.contains("value") || !e["value"].is_number()) error = "an axis event needs a number \"value\"";
    return error.empty();
}

bool validateButton(const nlohmann::json& e, std::string& error) {
    if (!e["button"].is_string()) error = "\"button\" must be a button name";
    else if (!e.contains("down") || !e["down"].is_boolean()) error = "a button event needs \"down\": true or false";
    return error.empty();
}

bool validateJoystick(const nlohmann::json& e, std::string& error) {
    const auto& v = e["joystick"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) error = "\"joystick\" must be [x, y]";
    return error.empty();
}

}  // namespace

void registerEngine(RuntimeHooks& hooks) {
    hooks.registry.add<BoxCollider>();
    hooks.registry.add<SphereCollider>();
    hooks.registry.add<CapsuleCollider>();
    hooks.registry.add<Rigidbody>();
    hooks.registry.add<Camera>();
    hooks.registry.add<SpriteRenderer>();
    hooks.registry.add<SpriteGlow>();
    hooks.registry.add<SpriteAnimationPlayer>();
    hooks.registry.add<AnimationStateMachine>();
    hooks.registry.add<AnimationPlayer>();
    hooks.registry.add<BoxVisual>();
    hooks.registry.add<LineRenderer>();
    hooks.registry.add<TextMesh>();
    hooks.registry.add<ScreenText>();
    hooks.registry.add<ParallaxLayer>();
    hooks.registry.add<ParticleSystem>();
    hooks.registry.add<OnScreenJoystick>();
    hooks.registry.add<AudioSource>();
    hooks.worldSetup.push_back([](World& world) { PhysicsWorld::of(world); });
    hooks.worldSetup.push_back([](World& world) { InputMap::of(world); });
    hooks.scriptEvents.push_back({"axis",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateAxis(e, error)) return false;
                                      InputMap::of(w).setScriptedAxis(e["axis"].get<std::string>(), e["value"].get<float>());
                                      return true;
                                  },
                                  validateAxis});
    hooks.scriptEvents.push_back({"button",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateButton(e, error)) return false;
                                      InputMap::of(w).setScriptedButton(e["button"].get<std::string>(), e["down"].get<bool>());
                                      return true;
                                  },
                                  validateButton});
    hooks.scriptEvents.push_back({"joystick",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateJoystick(e, error)) return false;
                                      const auto& v = e["joystick"];
                                      InputMap::of(w).setScriptedJoystick({v[0].get<float>(), v[1].get<float>()});
                                      return true;
                                  },
                                  validateJoystick});
}

}  // namespace qm
