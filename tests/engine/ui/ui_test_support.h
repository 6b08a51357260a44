/*
 * Gives the UI tests a world built from JSON and a component that records what the controls call.
 * uiHooks registers the engine and CallLog, UiWorld builds a world on these hooks and loads a
 * scene into it, and the functions at the end make the JSON for that scene. Tests then set the
 * device state and run frames to let it take effect. A faulty scene or a missing object throws,
 * which fails the test on the spot.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/data/data_problems.h"
#include "engine/data/field_visitor.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input_map.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm::test {

// A call target that writes down every operation it receives.
class CallLog final : public Component {
    QM_COMPONENT(CallLog)

public:
    // Oldest first; nothing here empties it.
    std::vector<std::string> calls;

    void hit() { calls.push_back("hit"); }
    void count(int n) { calls.push_back("count " + std::to_string(n)); }
    void level(float v) { calls.push_back("level " + std::to_string(v)); }
    void flag(bool b) { calls.push_back(b ? "flag on" : "flag off"); }
    void named(const std::string& s) { calls.push_back("named " + s); }
    void object(GameObject* go) { calls.push_back("object " + go->name()); }
};

inline const RuntimeHooks& uiHooks() {
    // Built on the first call and kept until exit, because the worlds hold a pointer to its
    // registry. The names given here are what "function" in a scene's call refers to.
    static const RuntimeHooks hooks = [] {
        RuntimeHooks h;
        registerEngine(h);
        h.registry.add<CallLog>();
        h.registry.addOperation<CallLog>("hit", &CallLog::hit);
        h.registry.addOperation<CallLog>("count", &CallLog::count);
        h.registry.addOperation<CallLog>("level", &CallLog::level);
        h.registry.addOperation<CallLog>("flag", &CallLog::flag);
        h.registry.addOperation<CallLog>("named", &CallLog::named);
        h.registry.addOperation<CallLog>("object", &CallLog::object);
        return h;
    }();
    return hooks;
}

// A world with the UI axes ("Horizontal", "Vertical", "Submit") and the objects of `objects`.
struct UiWorld {
    std::unique_ptr<World> world;

    explicit UiWorld(const nlohmann::json& objects) {
        WorldOptions o;
        o.registry = &uiHooks().registry;
        o.project.inputAxes = nlohmann::json::parse(R"([
          {"name": "Horizontal", "bindings": [{"key": "right", "negative": "left"}]},
          {"name": "Vertical", "bindings": [{"key": "up", "negative": "down"}]},
          {"name": "Submit", "bindings": [{"key": "return"}]}])");
        world = std::make_unique<World>(std::move(o));
        // The setup hooks run before loading, so the objects arrive in a world that is already set
        // up.
        for (const auto& setup : uiHooks().worldSetup) setup(*world);
        DataProblems problems;
        SceneLoader(*world, problems).loadSceneJson({{"objects", objects}}, "ui.json");
        // Throws with the first problem's text, so a slip in a test's JSON does not show up later
        // as a puzzling failure.
        if (!problems.empty()) throw std::runtime_error(problems.all().front().text());
    }
    DeviceState& devices() { return InputMap::of(*world).devices(); }
    void frame(int n = 1) {
        // Fixed steps, whatever the machine's speed: 30 frames are half a second.
        for (int i = 0; i < n; ++i) world->runFrame(1.0 / 60.0);
    }
    // Window pixels, origin top left, on the default 1280 x 720 screen.
    void pointer(float x, float y, bool down) {
        // Position and button both change before the single frame. The button stays down until a
        // call with false, so two calls with true at different places make a drag.
        devices().setMousePosition({x, y});
        devices().setMouseButton("left", down);
        frame();
    }
    void click(float x, float y) {
        pointer(x, y, true);
        pointer(x, y, false);
    }
    void key(const std::string& name) {
        // One frame with the key down and one with it up, so the next press counts as a new one.
        devices().setKey(name, true);
        frame();
        devices().setKey(name, false);
        frame();
    }
    GameObject& find(const std::string& path) {
        GameObject* go = world->find(path, true);
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = find(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
};

// A button object at `position` (from the canvas centre) of size `size` calling
// CallLog.<function> on "Log".
inline nlohmann::json button(const std::string& name, nlohmann::json position, nlohmann::json size,
                             const std::string& function = "hit", const std::string& argument = "") {
    nlohmann::json call = {{"target", {{"ref", "Log"}}}, {"function", function}};
    if (!argument.empty()) call["argument"] = argument;
    // The UiRect has to stay first: the scroll test changes components[0].
    return {{"name", name},
            {"position", position},
            {"components",
             {{{"type", "UiRect"}, {"sizeDelta", size}},
              {{"type", "UiImage"}},
              {{"type", "UiButton"}, {"onClick", {call}}}}}};
}

inline nlohmann::json canvas(nlohmann::json children) {
    return {{"name", "Canvas"},
            {"components", {{{"type", "UiCanvas"}}, {{"type", "UiEventSystem"}}}},
            {"children", std::move(children)}};
}

// button() refers to this object by the name "Log", so a scene with such buttons needs it.
inline nlohmann::json logObject() { return {{"name", "Log"}, {"components", {{{"type", "CallLog"}}}}}; }

}  // namespace qm::test
