// Cost of the bare frame loop: an empty frame, and one physics step of a scene with
// 2,000 objects whose components do a little work each step.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/data/component_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/runtime_hooks.h"

namespace {

class Spinner : public qm::Component {
    QM_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    void physicsStep() override { angle += 90.0f * time().deltaTime(); }
};

std::unique_ptr<qm::World> makeWorld(int objects) {
    static qm::RuntimeHooks hooks = [] {
        qm::RuntimeHooks h;
        qm::registerEngine(h);
        return h;
    }();
    qm::WorldOptions options;
    options.registry = &hooks.registry;
    auto world = std::make_unique<qm::World>(std::move(options));
    for (const auto& setup : hooks.worldSetup) setup(*world);
    for (int i = 0; i < objects; ++i) {
        qm::GameObject& go = world->createObject("Block");
        go.transform().setPosition({static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f, 0.0f});
        go.addComponent<qm::BoxCollider>();
        go.addComponent<Spinner>();
    }
    world->runFrame(0.0);
    return world;
}

void BM_EmptyFrame(benchmark::State& state) {
    auto world = makeWorld(0);
    for (auto _ : state) world->runFrame(0.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_PhysicsStep2000Objects(benchmark::State& state) {
    auto world = makeWorld(2000);
    const double step = world->time().fixedDeltaTime();
    for (auto _ : state) world->runFrame(step);  // exactly one physics step per frame
    state.counters["objects"] = static_cast<double>(world->objectCount());
}
BENCHMARK(BM_PhysicsStep2000Objects);

}  // namespace
