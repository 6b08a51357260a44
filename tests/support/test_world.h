/*
 * Gives tests a ready world and two components to fill it with: one writes its lifecycle calls to
 * a journal and counts its updates and physics steps, the other shows a visitor fields of many
 * kinds. Tests get the world from makeWorld, which ties it to one registry shared by the whole
 * process, and advance it with stepFrames. Probes that share a journal append to it in call order,
 * so it shows how hooks interleave across objects.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/data/component_registry.h"
#include "engine/data/field_visitor.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm::test {

// Records lifecycle calls as "<object>.<hook>" into a shared journal.
class Probe : public Component {
    QM_COMPONENT(Probe)

public:
    // Not owned, so the vector must outlive the last hook that runs, onDestroy included. Null
    // turns off the notes, while the counters still run.
    std::vector<std::string>* journal = nullptr;
    int order = 0;
    int updates = 0;
    int steps = 0;
    float speed = 1.0f;
    Ref<GameObject> target;
    Ref<Probe> peer;

    int executionOrder() const override { return order; }
    void visitFields(FieldVisitor& v) override {
        // The journal, order and counters are not visited, so only code can set them.
        v.field("speed", speed);
        v.field("target", target);
        v.field("peer", peer);
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void physicsStep() override {
        ++steps;
        note("physicsStep");
    }
    void update() override {
        ++updates;
        note("update");
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* hook) {
        // Two probes on one object "A" both write "A.start", so entries tell objects apart, not
        // components.
        if (journal) journal->push_back(gameObject().name() + "." + hook);
    }
};

enum class Mode { Off = 0, Slow = 1, Fast = 2 };
// Repeats the enumerators by hand, so a new mode needs a pair here too.
QM_ENUM_INFO(Mode, {"Off", 0}, {"Slow", 1}, {"Fast", 2})

struct Element {
    std::string name;
    float threshold = 0.5f;
    Ref<GameObject> owner;
    void visitFields(FieldVisitor& v) {
        v.field("name", name);
        v.field("threshold", threshold);
        v.field("owner", owner);
    }
};

// Every field kind the data files know.
class Holder : public Component {
    QM_COMPONENT(Holder)

public:
    bool flag = false;
    int count = 0;
    float value = 0.0f;
    std::string text;
    Vec2 v2;
    Vec3 v3;
    Quat q;
    Color color;
    LayerMask mask;
    Mode mode = Mode::Off;
    AnimationCurve curve;
    Gradient gradient;
    std::vector<Element> elements;
    std::vector<float> numbers;
    std::vector<Ref<GameObject>> objects;
    Ref<Transform> anchor;
    Ref<Probe> probe;

    void visitFields(FieldVisitor& v) override {
        v.field("flag", flag);
        v.field("count", count);
        v.field("value", value, "a tooltip");
        v.field("text", text);
        v.field("v2", v2);
        v.field("v3", v3);
        v.field("q", q);
        v.field("color", color);
        v.field("mask", mask);
        v.field("mode", mode);
        v.field("curve", curve);
        v.field("gradient", gradient);
        v.field("elements", elements);
        v.field("numbers", numbers);
        v.field("objects", objects);
        v.field("anchor", anchor);
        v.field("probe", probe);
    }
};

// Everything the engine registers, plus the test components.
inline const RuntimeHooks& testHooks() {
    // Built on the first call and kept until exit, which keeps the registry pointer held by each
    // world valid.
    static const RuntimeHooks hooks = [] {
        RuntimeHooks h;
        registerEngine(h);
        h.registry.add<Probe>();
        h.registry.add<Holder>();
        return h;
    }();
    return hooks;
}

inline std::unique_ptr<World> makeWorld(WorldOptions options = {}) {
    // Replaces any registry the caller set; the other options pass through unchanged.
    options.registry = &testHooks().registry;
    auto world = std::make_unique<World>(std::move(options));
    for (const auto& setup : testHooks().worldSetup) setup(*world);
    return world;
}

// Runs frames of exactly one physics step each.
inline void stepFrames(World& world, int frames) {
    // Three frames at a fixed step of 0.02 advance 0.06 seconds; zero or fewer frames do nothing.
    for (int i = 0; i < frames; ++i) world.runFrame(world.time().fixedDeltaTime());
}

}  // namespace qm::test
