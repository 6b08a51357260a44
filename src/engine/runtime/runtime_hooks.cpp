/*
 * Fills a RuntimeHooks with what the engine offers a run: component types, named operations,
 * script events, world setup steps and trace values. registerEngine() is the entry point and calls
 * registerUi() and registerServices() last. findEvent() picks the handler of a script event by the
 * key the event contains. A handler pairs an apply function with a validator, and the apply
 * function runs that validator first, so it can then read the event's keys without further checks.
 */
#include "engine/runtime/runtime_hooks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/data/json_numbers.h"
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
#include "engine/render/scenery_backdrop.h"
#include "engine/render/scenery_dressing.h"
#include "engine/render/screen_image.h"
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
#include "engine/core/scene_manager.h"
#include "engine/services/house_banner_view.h"
#include "engine/services/service_popup.h"
#include "engine/services/sign_in_dialog.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_drag_area.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_mask.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/ui/ui_video_player.h"

namespace qm {

// The first handler in registration order whose key the event contains wins, so an event with both
// "axis" and "button" counts as an axis event. Null when none fits. The pointer leads into
// scriptEvents, so do not hold it across a change to that list.
const ScriptEventHandler* RuntimeHooks::findEvent(const nlohmann::json& event) const {
    for (const auto& h : scriptEvents)
        if (event.contains(h.key)) return &h;
    return nullptr;
}

// Compares the whole flag, case included; null when no option has it.
const LaunchOption* RuntimeHooks::findLaunchOption(const std::string& flag) const {
    for (const auto& o : launchOptions)
        if (o.flag == flag) return &o;
    return nullptr;
}

// Applied in the order of `values`. A flag that no option claims, or an option without an apply
// function, is passed over without an error.
void RuntimeHooks::applyLaunchValues(World& world, const LaunchValues& values) const {
    for (const auto& [flag, value] : values)
        if (const LaunchOption* o = findLaunchOption(flag); o && o->apply) o->apply(world, value);
}

// A float simply widened to double would print 0.1f as 0.10000000149011612. Going through the
// shortest text that reads back as the same float gives "0.1", and the double read from that
// prints as 0.1.
double traceNumber(float value) {
    // Infinity and NaN have no digits to shorten and go through unchanged.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    // to_chars writes no terminator, which strtod needs. The shortest text of a float is well
    // below 32 characters, so there is room to add one.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

nlohmann::json traceVec(float x, float y) { return {traceNumber(x), traceNumber(y)}; }
nlohmann::json traceVec(float x, float y, float z) { return {traceNumber(x), traceNumber(y), traceNumber(z)}; }

namespace {

// The event's value under `key`, or null when absent (never [] on a const document).
const nlohmann::json& member(const nlohmann::json& e, const char* key) {
    // Static so that the reference handed out stays good after the return.
    static const nlohmann::json absent;
    auto it = e.find(key);
    return it == e.end() ? absent : *it;
}

// The result is read from `error`, so it must be empty on entry: text left over from an earlier
// check would fail a valid event. The other validators here work the same way.
bool validateAxis(const nlohmann::json& e, std::string& error) {
    float value = 0.0f;
    if (!member(e, "axis").is_string()) error = "\"axis\" must be an axis name";
    else if (!jsonToFloat(member(e, "value"), value)) error = "an axis event needs a number \"value\"";
    return error.empty();
}

bool validateButton(const nlohmann::json& e, std::string& error) {
    if (!member(e, "button").is_string()) error = "\"button\" must be a button name";
    else if (!member(e, "down").is_boolean()) error = "a button event needs \"down\": true or false";
    return error.empty();
}

bool validateJoystick(const nlohmann::json& e, std::string& error) {
    float v[2];
    if (!jsonToFloats(member(e, "joystick"), v, 2, 2)) error = "\"joystick\" must be [x, y]";
    return error.empty();
}

// "down" is optional here, unlike in a button or key event, because the pointer may move without a
// press.
bool validatePointer(const nlohmann::json& e, std::string& error) {
    float v[2];
    if (!jsonToFloats(member(e, "pointer"), v, 2, 2))
        error = "\"pointer\" must be [x, y] in pixels of a 1280 x 720 window";
    else if (e.contains("down") && !member(e, "down").is_boolean())
        error = "\"down\" must be true or false";
    return error.empty();
}

bool validateKey(const nlohmann::json& e, std::string& error) {
    const nlohmann::json& key = member(e, "key");
    // Only an empty name is refused; whether a device knows the key is not checked here.
    if (!key.is_string() || key.get<std::string>().empty()) error = "\"key\" must be a key name";
    else if (!member(e, "down").is_boolean()) error = "a key event needs \"down\": true or false";
    return error.empty();
}

bool validateFocus(const nlohmann::json& e, std::string& error) {
    if (!member(e, "focus").is_boolean()) error = "\"focus\" must be true (the window has the focus) or false";
    return error.empty();
}

// Scripts give pointer positions for a 1280 x 720 window; the devices may be another size.
void applyPointer(World& w, const nlohmann::json& e) {
    DeviceState& d = InputMap::of(w).devices();
    const Vec2 screen = d.screenSize();
    float v[2] = {0.0f, 0.0f};
    jsonToFloats(e["pointer"], v, 2, 2);
    // Each coordinate is scaled by the real size over the script's: [640, 360] on a 1920 x 1080
    // screen lands at (960, 540).
    d.setMousePosition({v[0] * screen.x / 1280.0f, v[1] * screen.y / 720.0f});
    // Without "down" the left button is not touched, so a drag is a press, some moves and a
    // release.
    if (e.contains("down")) d.setMouseButton("left", e["down"].get<bool>());
}

// Pointer, key and focus events act on the devices themselves, while the axis, button and joystick
// events of registerEngine() go to the scripted inputs of the InputMap.
void registerUi(RuntimeHooks& hooks) {
    hooks.registry.add<UiCanvas>();
    hooks.registry.add<UiRect>();
    hooks.registry.add<UiGroup>();
    hooks.registry.add<UiImage>();
    hooks.registry.add<UiText>();
    hooks.registry.add<UiButton>();
    hooks.registry.add<UiSlider>();
    hooks.registry.add<UiToggle>();
    hooks.registry.add<UiDragArea>();
    hooks.registry.add<UiMask>();
    hooks.registry.add<UiScrollView>();
    hooks.registry.add<UiEventSystem>();
    hooks.registry.add<UiVideoPlayer>();
    hooks.registry.addOperation<UiVideoPlayer>("play", &UiVideoPlayer::play);
    hooks.registry.addOperation<UiVideoPlayer>("stop", &UiVideoPlayer::stop);
    // A handler gives its key, the apply function, the validator and the other keys it reads.
    // Focus and joystick events read no others, so they leave the last part out.
    hooks.scriptEvents.push_back({"pointer",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      // Must come before applyPointer(), which uses operator[] on
                                      // a const document and so needs the key to be there.
                                      if (!validatePointer(e, error)) return false;
                                      applyPointer(w, e);
                                      return true;
                                  },
                                  validatePointer,
                                  {"down"}});
    hooks.scriptEvents.push_back({"key",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateKey(e, error)) return false;
                                      InputMap::of(w).devices().setKey(e["key"].get<std::string>(), e["down"].get<bool>());
                                      return true;
                                  },
                                  validateKey,
                                  {"down"}});
    // The window losing and regaining the focus (a recorded session pauses like the window did).
    hooks.scriptEvents.push_back({"focus",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateFocus(e, error)) return false;
                                      InputMap::of(w).devices().setFocused(e["focus"].get<bool>());
                                      return true;
                                  },
                                  validateFocus});
    hooks.traceSources.push_back([](World& w, nlohmann::json& line) {
        line["scene"] = w.scenes().activeScene().buildIndex;
        line["timeScale"] = traceNumber(w.time().timeScale());
        UiEventSystem* events = UiEventSystem::current(w);
        // The selected path of the UI event system, not the window focus that a "focus" event
        // sets. Without an event system it is an empty string, so the key is in the line either
        // way.
        line["focus"] = events ? events->selectedPath() : std::string();
    });
}

// The desktop stand-ins' overlays: their buttons call these operations.
void registerServices(RuntimeHooks& hooks) {
    hooks.registry.add<SignInDialog>();
    hooks.registry.addOperation<SignInDialog>("signIn", &SignInDialog::signIn);
    hooks.registry.addOperation<SignInDialog>("cancel", &SignInDialog::cancel);
    hooks.registry.add<ServicePopup>();
    hooks.registry.add<HouseBanner>();
    hooks.registry.addOperation<HouseBanner>("click", &HouseBanner::click);
}

}  // namespace

// Call it once per RuntimeHooks: the setup, event and trace lists are appended to, so a second
// call would repeat their entries. The order of the event handlers matters to findEvent(), which
// takes the first match.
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
    hooks.registry.add<ScreenImage>();
    hooks.registry.add<ParallaxLayer>();
    hooks.registry.add<SceneryBackdrop>();
    hooks.registry.add<SceneryDressing>();
    hooks.registry.add<ParticleSystem>();
    hooks.registry.add<OnScreenJoystick>();
    hooks.registry.add<AudioSource>();
    // The returned object is dropped; the call is made only for its effect on the world.
    hooks.worldSetup.push_back([](World& world) { PhysicsWorld::of(world); });
    hooks.worldSetup.push_back([](World& world) { InputMap::of(world); });
    hooks.scriptEvents.push_back({"axis",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateAxis(e, error)) return false;
                                      float value = 0.0f;
                                      // The return value can be ignored, as validateAxis() has
                                      // just accepted the same value through the same function.
                                      jsonToFloat(e["value"], value);
                                      InputMap::of(w).setScriptedAxis(e["axis"].get<std::string>(), value);
                                      return true;
                                  },
                                  validateAxis,
                                  {"value"}});
    hooks.scriptEvents.push_back({"button",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateButton(e, error)) return false;
                                      InputMap::of(w).setScriptedButton(e["button"].get<std::string>(), e["down"].get<bool>());
                                      return true;
                                  },
                                  validateButton,
                                  {"down"}});
    hooks.scriptEvents.push_back({"joystick",
                                  [](World& w, const nlohmann::json& e, std::string& error) {
                                      if (!validateJoystick(e, error)) return false;
                                      float v[2] = {0.0f, 0.0f};
                                      jsonToFloats(e["joystick"], v, 2, 2);
                                      InputMap::of(w).setScriptedJoystick({v[0], v[1]});
                                      return true;
                                  },
                                  validateJoystick});
    // Called last, so the pointer, key and focus handlers are tried after axis, button and
    // joystick.
    registerUi(hooks);
    registerServices(hooks);
}

}  // namespace qm
