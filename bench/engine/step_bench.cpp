// The game's physics step in the sandbox, headless: heap allocations per physics step in
// steady state, which must be zero (the benchmark fails otherwise), the step's time, and
// the same with 100,000 static boxes far off the course (which must cost about the same).
// Steps in which the game creates objects (a cloud copied in at the edge of the sky)
// allocate by design and are counted apart, as is what the frame around the steps
// allocates (after-image copies, dust).
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/physics/box_collider.h"
#include "engine/render/box_visual.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/world_factory.h"
#include "game/game_registration.h"
#include "support/allocation_counter.h"
#include "support/game_hooks.h"

namespace {

// Marks the start of each physics step for the allocation count: it runs before every
// other component's physicsStep; a step listener marks the end (after the physics stage).
class StepStart final : public qm::Component {
    QM_COMPONENT(StepStart)

public:
    std::uint64_t* mark = nullptr;
    std::size_t* objects = nullptr;
    int executionOrder() const override { return std::numeric_limits<int>::min(); }
    void physicsStep() override {
        if (mark) *mark = qm::bench::allocationCount();
        if (objects) *objects = world().objectCount();
    }
};

using qm::bench::gameHooks;

// The sandbox with the character running back and forth near the start and jumping each
// way (a steady cycle: no ability starts, nothing is created), with `extraBoxes` static
// boxes (collider and visual) far below the course.
struct Sandbox {
    std::unique_ptr<qm::GameRuntime> runtime;
    long long frame = 0;

    explicit Sandbox(int extraBoxes) {
        qm::WorldSetup setup;
        setup.contentDir = QM_CONTENT_DIR;
        std::string message;
        runtime = qm::createRuntime(setup, gameHooks(), message);
        qm::World& w = world();
        w.scenes().loadSceneNow("scenes/sandbox.json");
        {
            qm::World::CreationBatch batch(w);
            for (int i = 0; i < extraBoxes; ++i) {
                qm::GameObject& box = w.createObject("Far");
                box.setLayer(w.project().layerFromName("Level"));
                box.transform().setPosition({static_cast<float>(i % 500) * 3.0f - 700.0f,
                                             -400.0f - static_cast<float>(i / 500) * 3.0f, 0.0f});
                box.addComponent<qm::BoxCollider>();
                box.addComponent<qm::BoxVisual>();
            }
        }
        for (int i = 0; i < 1200; ++i) step();  // past every start-up, first use and buffer growth
    }
    qm::World& world() { return runtime->world(); }

    // One frame of exactly one physics step.
    void step() {
        qm::InputMap& input = qm::InputMap::of(world());
        const long long phase = frame % 50;
        input.setScriptedAxis("MoveRL", phase < 25 ? 1.0f : -1.0f);
        input.setScriptedButton("Jump", (phase >= 5 && phase < 12) || (phase >= 30 && phase < 37));
        world().runFrame(world().time().fixedDeltaTime());
        ++frame;
    }
};

void BM_SandboxStepAllocations(benchmark::State& state) {
    Sandbox sandbox(0);
    qm::World& world = sandbox.world();
    std::uint64_t stepStart = 0, inSteps = 0, creatingSteps = 0, inCreatingSteps = 0;
    std::size_t objectsAtStart = 0;
    auto& probe = world.createObject("Step start").addComponent<StepStart>();
    probe.mark = &stepStart;
    probe.objects = &objectsAtStart;
    world.addPhysicsStepListener([&] {
        const std::uint64_t made = qm::bench::allocationCount() - stepStart;
        if (world.objectCount() > objectsAtStart) {
            ++creatingSteps;
            inCreatingSteps += made;
        } else {
            inSteps += made;
        }
    });
    for (int i = 0; i < 100; ++i) sandbox.step();  // the probe's own start
    inSteps = creatingSteps = inCreatingSteps = 0;
    std::uint64_t inFrames = 0, steps = 0;
    for (auto _ : state) {
        qm::bench::AllocationScope scope;
        sandbox.step();
        inFrames += scope.count();
        ++steps;
    }
    state.counters["allocations_per_step"] = static_cast<double>(inSteps) / static_cast<double>(steps);
    state.counters["allocations_per_frame"] = static_cast<double>(inFrames) / static_cast<double>(steps);
    state.counters["steps_creating_objects"] = static_cast<double>(creatingSteps);
    state.counters["allocations_in_those"] = static_cast<double>(inCreatingSteps);
    if (inSteps > 0)
        state.SkipWithError(("heap allocations in physics steps in steady state: " + std::to_string(inSteps) + " in " +
                             std::to_string(steps) + " steps")
                                .c_str());
}
// A fixed number of steps, so that the count does not depend on the machine's speed.
BENCHMARK(BM_SandboxStepAllocations)->Iterations(2400);

void BM_SandboxStep(benchmark::State& state) {
    Sandbox sandbox(static_cast<int>(state.range(0)));
    for (auto _ : state) sandbox.step();
    state.counters["static_boxes"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SandboxStep)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
