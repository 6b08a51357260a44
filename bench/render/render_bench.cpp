/*
 * Times three parts of drawing without a window: painting the sprite library, stepping a particle
 * emitter, and running whole world frames with a renderer on a recording backend. Each benchmark
 * builds its own objects. The particle and frame scenes are set up before the loop, while the
 * library is built anew inside it.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "engine/render/box_visual.h"
#include "engine/render/camera.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Painting every sprite of the game (what a window start-up does when no cache serves).
void BM_SpriteLibraryBuild(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh library each pass, so that no pass finds sprites painted by the one before; its
        // construction and destruction are timed too.
        qm::SpriteLibrary lib;
        lib.paintAll();
        benchmark::DoNotOptimize(lib.textures().size());
    }
}
BENCHMARK(BM_SpriteLibraryBuild)->Unit(benchmark::kMillisecond);

// One frame of an emitter keeping `range(0)` particles alive, without collisions.
void BM_ParticleSimulate(benchmark::State& state) {
    qm::World world;
    auto& ps = world.createObject("Emitter").addComponent<qm::ParticleSystem>();
    ps.playOnAwake = false;
    ps.maxParticles = static_cast<int>(state.range(0));
    // At 1/60 per step a lifetime of 1e6 lasts 60 million steps, so the particle count holds
    // steady through the run.
    ps.startLifetime = {1e6f, 1e6f};
    ps.gravityModifier = 1.0f;
    ps.scaleWithQuality = false;
    ps.emit(static_cast<int>(state.range(0)));
    for (auto _ : state) ps.simulate(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleSimulate)->Arg(100)->Arg(1000)->Arg(10000);

// Collecting, sorting and submitting a scene of sprites and boxes on the device-free backend.
void BM_RenderSubmission(benchmark::State& state) {
    qm::World world;
    world.addSystem(std::make_unique<qm::Renderer>(std::make_unique<qm::RecordingRenderBackend>(false)));
    qm::GameObject& cam = world.createObject("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<qm::Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        qm::GameObject& go = world.createObject("Thing");
        // Rows of 20, half a unit apart: object 45 lands in column 5 of row 2, at x = -5, y = 1.
        go.transform().setPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) * 0.5f, 0});
        if (i % 2) {
            go.addComponent<qm::SpriteRenderer>().setSprite("Lantern");
        } else {
            auto& box = go.addComponent<qm::BoxVisual>();
            // These objects get no collider, so the visual must not rely on one.
            box.useCollider = false;
        }
    }
    // One frame ahead of the loop keeps first-frame work out of the timing.
    world.runFrame(1.0 / 60.0);
    for (auto _ : state) world.runFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderSubmission)->Arg(100)->Arg(1000);

}  // namespace
