/*
 * Times capsule and ray casts against a fixed set of turned boxes held in an AABB tree, at several
 * cast lengths, plus one capsule-box test with no tree. The tree proposes boxes whose bounds lie
 * along the sweep, and a callback runs the exact shape test on each. The nearest-hit path shortens
 * the sweep as it finds hits, while the counting path keeps the full length. The tree benchmarks
 * share one level, built once, and cycle through the same seeded queries, both prepared before the
 * timed loop starts.
 */
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <vector>

#include "engine/physics/broadphase/aabb_tree.h"
#include "engine/physics/geometry/capsule_cast.h"
#include "engine/physics/geometry/ray_cast.h"

namespace qm {
namespace {

// A side-view level of 2,000 static blocks: platforms and walls in the xy plane, a
// quarter of them turned about z, plus some turned every which way.
struct Level {
    std::vector<BoxShape> boxes;
    AabbTree tree{0.0f};

    Level() {
        std::mt19937 rng(42u);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int i = 0; i < 2000; ++i) {
            Vec3 center{u(rng) * 400.0f, u(rng) * 60.0f, 0.0f};
            Vec3 half{0.25f + u(rng) * 3.0f, 0.25f + u(rng) * 1.5f, 1.0f};
            Quat rotation = Quat::identity();
            // One draw picks the turn: below 0.25 about z, above 0.95 about a free axis, and the
            // 70% between stay upright. The 0.1 added to the axis's z keeps it from being zero.
            float roll = u(rng);
            if (roll < 0.25f) rotation = Quat::angleAxis(u(rng) * 360.0f, Vec3::forward());
            if (roll > 0.95f) rotation = Quat::angleAxis(u(rng) * 360.0f, Vec3{u(rng), u(rng), u(rng) + 0.1f});
            boxes.push_back({center, rotation, half});
            // The proxy carries the box's index as user data, and the casts look the box up by it,
            // so the order of `boxes` must not change once the tree is filled.
            tree.createProxy(boxOf(boxes.back()), std::uint64_t(i), 0.0f);
        }
    }
    static Aabb boxOf(const BoxShape& b) { return boundsOf(Shape{b}); }
};

const Level& level() {
    // Built on the first call; the benchmarks call this ahead of their loops, so the build is not
    // timed.
    static const Level instance;
    return instance;
}

struct Query {
    CapsuleShape capsule;
    Vec3 origin;
    Vec3 dir;
};

std::vector<Query> queries() {
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<Query> out;
    for (int i = 0; i < 4096; ++i) {
        Vec3 at{u(rng) * 400.0f, u(rng) * 60.0f, 0.0f};
        Vec3 dir = Vec3{u(rng) - 0.5f, u(rng) - 0.5f, 0.0f}.normalized();
        // Two draws near 0.5 can leave no direction; down stands in, so that each query has a
        // usable one.
        if (dir == Vec3::zero()) dir = Vec3::down();
        // Segment ends 0.5 above and below the middle plus a radius of 0.5 make a capsule 2 units
        // tall; the ray starts from that middle.
        out.push_back({{at - Vec3{0, 0.5f, 0}, at + Vec3{0, 0.5f, 0}, 0.5f}, at, dir});
    }
    return out;
}

// Nearest hit through the tree, as a closest-hit physics query does it.
template <typename Cast>
std::optional<ShapeHit> nearest(const Level& lv, Vec3 center, Vec3 half, Vec3 dir, float maxDistance, Cast cast) {
    std::optional<ShapeHit> best;
    lv.tree.querySweep(center, dir, maxDistance, half, [&](ProxyId id, float current) {
        auto hit = cast(lv.boxes[lv.tree.userData(id)], current);
        // The strict comparison keeps the first of two hits at equal distance.
        if (hit && (!best || hit->distance < best->distance)) best = hit;
        // The return value is the sweep's new limit: after a hit at 4 on a cast of 10, boxes
        // beyond 4 no longer matter. Before any hit the limit stays as it was.
        return best ? best->distance : current;
    });
    return best;
}

// Every hit through the tree, as the character's cast-and-slide asks for them.
int countAll(const Level& lv, const CapsuleShape& c, Vec3 dir, float maxDistance) {
    Aabb b = boundsOf(Shape{c});
    int hits = 0;
    lv.tree.querySweep(b.center(), dir, maxDistance, b.halfExtents(), [&](ProxyId id, float current) {
        if (capsuleCast(c, dir, maxDistance, lv.boxes[lv.tree.userData(id)])) ++hits;
        // Handing the limit back unchanged keeps a near hit from hiding the boxes behind it.
        return current;
    });
    return hits;
}

// range(0): cast length in tenths of a unit.
void BM_CapsuleCastNearest(benchmark::State& state) {
    const Level& lv = level();
    std::vector<Query> qs = queries();
    float distance = float(state.range(0)) / 10.0f;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = qs[i++ % qs.size()];
        Aabb b = boundsOf(Shape{q.capsule});
        // `m` is the limit already shortened by earlier hits, not the full `distance`.
        auto hit = nearest(lv, b.center(), b.halfExtents(), q.dir, distance,
                           [&](const BoxShape& box, float m) { return capsuleCast(q.capsule, q.dir, m, box); });
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
// Lengths of 0.1, 2 and 10 units.
BENCHMARK(BM_CapsuleCastNearest)->Arg(1)->Arg(20)->Arg(100);

void BM_CapsuleCastAll(benchmark::State& state) {
    const Level& lv = level();
    std::vector<Query> qs = queries();
    float distance = float(state.range(0)) / 10.0f;
    std::size_t i = 0;
    for (auto _ : state) {
        const Query& q = qs[i++ % qs.size()];
        benchmark::DoNotOptimize(countAll(lv, q.capsule, q.dir, distance));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CapsuleCastAll)->Arg(1)->Arg(20)->Arg(100);

void BM_RayCastNearest(benchmark::State& state) {
    const Level& lv = level();
    std::vector<Query> qs = queries();
    float distance = float(state.range(0)) / 10.0f;
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Query& q = qs[i++ % qs.size()];
        // Zero half extents shrink the swept box to a point, so the tree walk follows the bare
        // ray.
        auto hit = nearest(lv, q.origin, Vec3{}, q.dir, distance,
                           [&](const BoxShape& box, float m) { return rayCast(q.origin, q.dir, m, box); });
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_rate"] = double(hits) / double(state.iterations());
}
// Lengths of 1, 10 and 100 units, ten times the longest capsule cast at the top end.
BENCHMARK(BM_RayCastNearest)->Arg(10)->Arg(100)->Arg(1000);

// One exact capsule-against-turned-box test, without the tree.
void BM_CapsuleVersusOneBox(benchmark::State& state) {
    BoxShape box{{0, 0, 0}, Quat::angleAxis(20.0f, Vec3::forward()), {2, 0.5f, 1}};
    // The lower cap's centre starts at height 2, its lowest point at 1.5, so the cast of 5 down
    // reaches the box's sloping upper face and the hit path is what gets timed.
    CapsuleShape c{{0.7f, 2, 0}, {0.7f, 3, 0}, 0.5f};
    for (auto _ : state) benchmark::DoNotOptimize(capsuleCast(c, Vec3::down(), 5.0f, box));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CapsuleVersusOneBox);

}  // namespace
}  // namespace qm
