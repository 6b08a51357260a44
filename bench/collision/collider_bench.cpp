// The cost of the character body's per-step work in a level-sized scene: one context
// refresh and one cast-and-slide move, counted in engine queries and timed.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime_hooks.h"
#include "game/collision/collision_registration.h"
#include "game/collision/controlled_capsule_collider.h"

namespace {

using qm::Vec3;

constexpr int kBoxes = 2000;
constexpr float kLevelLength = 400.0f;

const qm::RuntimeHooks& hooks() {
    static const qm::RuntimeHooks h = [] {
        qm::RuntimeHooks r;
        qm::registerEngine(r);
        registerCollision(r);
        return r;
    }();
    return h;
}

void addBox(qm::World& world, Vec3 center, Vec3 size, float zDegrees) {
    qm::GameObject& box = world.createObject("Box");
    box.transform().setPositionAndRotation(center, qm::Quat::euler(0.0f, 0.0f, zDegrees));
    box.addComponent<qm::BoxCollider>().setSize(size);
}

// A floor of 400 tiles along the walk, and 1,600 blocks around it: ledges and ceiling
// pieces just above the character's head, walls beside the path, platforms above, a
// quarter of them turned about z.
struct Level {
    std::unique_ptr<qm::World> world;
    ControlledCapsuleCollider* character = nullptr;

    Level() {
        qm::WorldOptions options;
        options.registry = &hooks().registry;
        world = std::make_unique<qm::World>(std::move(options));
        for (const auto& setup : hooks().worldSetup) setup(*world);
        std::mt19937 rng(11u);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        const int tiles = 400;
        for (int i = 0; i < tiles; ++i)
            addBox(*world, {(static_cast<float>(i) + 0.5f) * kLevelLength / tiles, -0.5f, 0.0f},
                   {kLevelLength / tiles, 1.0f, 4.0f}, 0.0f);
        for (int i = tiles; i < kBoxes; ++i) {
            const float x = u(rng) * kLevelLength;
            const Vec3 size{0.5f + u(rng) * 3.0f, 0.5f + u(rng) * 1.5f, 4.0f};
            const bool turned = u(rng) < 0.25f;
            // Clear of the walking character (its head's top is at y = 2), some just above it.
            const float clearance = turned ? Vec3(size.x, size.y, 0.0f).length() * 0.5f : size.y * 0.5f;
            const float y = 2.1f + clearance + u(rng) * 20.0f;
            addBox(*world, {x, y, 0.0f}, size, turned ? u(rng) * 360.0f : 0.0f);
        }
        qm::World::CreationBatch batch(*world);
        qm::GameObject& player = world->createObject("Player");
        player.setLayer(31);
        player.transform().setPosition({0.5f, 1.0f, 0.0f});
        character = &player.addComponent<ControlledCapsuleCollider>();
    }
};

Level& level() {
    static Level instance;
    return instance;
}

Vec3 start() { return {0.5f, 1.0f, 0.0f}; }

// Back to the start at the end of the level.
void wrap(ControlledCapsuleCollider& c) {
    if (c.GetCapsuleTransform().GetPosition().x > kLevelLength - 1.0f) c.SetPosition(start());
}

template <class Body>
void run(benchmark::State& state, Body body) {
    ControlledCapsuleCollider& c = *level().character;
    c.SetPosition(start());
    const auto before = c.GetQueryCount();
    for (auto _ : state) {
        body(c);
        wrap(c);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["queries/step"] = static_cast<double>(c.GetQueryCount() - before) / steps;
    state.SetItemsProcessed(state.iterations());
}

constexpr qm::Vec2 kWalk{5.0f, -1.0f};

// What a character controller pays per physics step: refresh, then move (the move ends
// with its own refresh).
void BM_ColliderStep(benchmark::State& state) {
    run(state, [](ControlledCapsuleCollider& c) {
        c.UpdateContextInfo();
        c.UpdateWithVelocity(kWalk);
    });
}

// The refresh alone, at the places the walk passes (0.1 apart).
void BM_ColliderContextRefresh(benchmark::State& state) {
    run(state, [](ControlledCapsuleCollider& c) {
        c.SetPosition(c.GetCapsuleTransform().GetPosition() + Vec3(0.1f, 0.0f, 0.0f));
        c.UpdateContextInfo();
    });
}

// The move alone: cast-and-slide and the refresh that ends it.
void BM_ColliderMove(benchmark::State& state) {
    run(state, [](ControlledCapsuleCollider& c) { c.UpdateWithVelocity(kWalk); });
}

BENCHMARK(BM_ColliderStep);
BENCHMARK(BM_ColliderContextRefresh);
BENCHMARK(BM_ColliderMove);

}  // namespace
