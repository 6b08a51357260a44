// Casts per second against a level of 2,000 boxes through the physics world, next to the
// same casts through a general-purpose collision library on the same boxes, with the
// largest normal error of each on face hits (against the face's exact normal).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

#if QM_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace qm {
namespace {

struct Block {
    Vec3 center;
    Quat rotation;
    Vec3 half;
};

// Ten side-view levels side by side, 200 blocks each: floor runs, floating platforms,
// walls and pillars, steps, slopes turned about z, and a few blocks turned in 3D (as the
// world-turning sections leave them).
std::vector<Block> levelBlocks() {
    std::mt19937 rng(2024u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<Block> out;
    for (int level = 0; level < 10; ++level) {
        float x0 = level * 120.0f;
        for (int i = 0; i < 20; ++i)  // floor
            out.push_back({{x0 + i * 5.0f + 2.5f, -0.5f - (i % 4 == 3 ? 1.0f : 0.0f), 0}, Quat::identity(), {2.5f, 0.5f, 2}});
        for (int i = 0; i < 70; ++i)  // platforms
            out.push_back({{x0 + u(rng) * 100, 1.5f + u(rng) * 14, 0}, Quat::identity(),
                           {0.5f + u(rng) * 2.5f, 0.25f + u(rng) * 0.25f, 1.5f}});
        for (int i = 0; i < 40; ++i)  // walls and pillars
            out.push_back({{x0 + u(rng) * 100, u(rng) * 12, 0}, Quat::identity(),
                           {0.25f + u(rng) * 0.75f, 1 + u(rng) * 3, 1.5f}});
        for (int i = 0; i < 40; ++i)  // steps and crates
            out.push_back({{x0 + u(rng) * 100, 0.25f + u(rng) * 8, 0}, Quat::identity(),
                           {0.25f + u(rng) * 0.5f, 0.25f + u(rng) * 0.5f, 0.5f + u(rng)}});
        for (int i = 0; i < 20; ++i)  // slopes
            out.push_back({{x0 + u(rng) * 100, u(rng) * 10, 0}, Quat::angleAxis(-45 + u(rng) * 90, Vec3::forward()),
                           {1 + u(rng) * 3, 0.25f + u(rng) * 0.5f, 1.5f}});
        for (int i = 0; i < 10; ++i) {  // turned in 3D
            Vec3 axis = Vec3{u(rng) - 0.5f, u(rng) - 0.5f, u(rng) - 0.5f}.normalized();
            if (axis == Vec3::zero()) axis = Vec3::up();
            out.push_back({{x0 + u(rng) * 100, u(rng) * 10, 0}, Quat::angleAxis(u(rng) * 360, axis),
                           {0.5f + u(rng), 0.5f + u(rng), 0.5f + u(rng)}});
        }
    }
    return out;
}

struct Cast {
    Vec3 at;  // ray origin, sphere centre, capsule middle
    Vec3 dir;
    float distance;
};

constexpr float kCapsuleRadius = 0.5f;
constexpr float kCapsuleHalfCore = 0.5f;  // a capsule 2 units tall
constexpr float kSphereRadius = 0.4f;
constexpr float kRayLength = 10.0f;

enum class Kind { Ray, Sphere, Capsule };

// One hit, normalised between the two libraries.
struct Seen {
    int block = -1;
    float distance = 0;
    Vec3 point, normal;
};

// The exact normal of the face a point lies on, when it lies inside one face (away from
// edges by more than a millimetre); false on edges and corners.
bool faceNormal(const Block& b, Vec3 point, Vec3& normal) {
    Quat inverse{-b.rotation.x, -b.rotation.y, -b.rotation.z, b.rotation.w};
    Vec3 local = inverse * (point - b.center);
    float l[3] = {local.x, local.y, local.z}, h[3] = {b.half.x, b.half.y, b.half.z};
    int face = -1;
    for (int k = 0; k < 3; ++k) {
        float gap = h[k] - std::fabs(l[k]);
        if (std::fabs(gap) < 2e-3f) {
            if (face >= 0) return false;
            face = k;
        } else if (gap < 1e-3f) {
            return false;
        }
    }
    if (face < 0) return false;
    Vec3 axis = face == 0 ? Vec3::right() : face == 1 ? Vec3::up() : Vec3::forward();
    normal = b.rotation * (axis * (l[face] < 0 ? -1.0f : 1.0f));
    return true;
}

// In double and by atan2, so that nearly equal unit vectors give their true small angle.
double angleDegrees(Vec3 a, Vec3 b) {
    double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    double cross = std::sqrt(cx * cx + cy * cy + cz * cz), dot = ax * bx + ay * by + az * bz;
    return std::atan2(cross, dot) * 180.0 / 3.14159265358979323846;
}

// --- the physics world --------------------------------------------------------------------

class OurLevel {
public:
    OurLevel() : physics_(PhysicsWorld::of(world_)) {
        for (const Block& b : blocks()) {
            GameObject& go = world_.createObject("Block");
            go.transform().setPositionAndRotation(b.center, b.rotation);
            auto& box = go.addComponent<BoxCollider>();
            box.setSize(b.half * 2.0f);
            index_[&box] = int(index_.size());
        }
    }
    static const std::vector<Block>& blocks() {
        static const std::vector<Block> all = levelBlocks();
        return all;
    }
    PhysicsWorld& physics() { return physics_; }

    // Every hit of one cast, or the nearest for rays.
    std::vector<Seen> run(Kind kind, const Cast& c) {
        std::vector<Seen> out;
        auto keep = [&](const RaycastHit& h) {
            out.push_back({index_.at(h.collider), h.distance, h.point, h.normal});
        };
        if (kind == Kind::Ray) {
            RaycastHit hit;
            if (physics_.raycast(c.at, c.dir, hit, kRayLength)) keep(hit);
        } else if (kind == Kind::Sphere) {
            for (const auto& h : physics_.sphereCastAll(c.at, kSphereRadius, c.dir, c.distance, LayerMask::all()))
                keep(h);
        } else {
            Vec3 half{0, kCapsuleHalfCore, 0};
            for (const auto& h : physics_.capsuleCastAll(c.at - half, c.at + half, kCapsuleRadius, c.dir, c.distance,
                                                         LayerMask::all()))
                keep(h);
        }
        return out;
    }

private:
    World world_;
    PhysicsWorld& physics_;
    std::unordered_map<const Collider*, int> index_;  // collider -> block
};

OurLevel& ourLevel() {
    static OurLevel level;
    return level;
}

// What a character asks each step, from places where its capsule fits: ground probes
// down, wall probes sideways, and moves in the play plane of a few centimetres to a few
// units.
std::vector<Cast> characterCasts(PhysicsWorld& physics) {
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<Cast> out;
    const Vec3 half{0, kCapsuleHalfCore, 0};
    while (out.size() < 4096) {
        Vec3 at{u(rng) * 1200, 1.2f + u(rng) * 14, 0};
        if (physics.checkCapsule(at - half, at + half, kCapsuleRadius, LayerMask::all())) continue;
        Vec3 dir;
        float distance;
        switch (out.size() % 3) {
            case 0: dir = Vec3::down(), distance = 0.5f + u(rng) * 2; break;
            case 1: dir = u(rng) < 0.5f ? Vec3::left() : Vec3::right(), distance = 0.1f + u(rng); break;
            default:
                dir = Vec3{u(rng) - 0.5f, u(rng) - 0.5f, 0}.normalized();
                if (dir == Vec3::zero()) dir = Vec3::down();
                distance = 0.05f + u(rng) * 5;
        }
        out.push_back({at, dir, distance});
    }
    return out;
}

const std::vector<Cast>& casts() {
    static const std::vector<Cast> all = characterCasts(ourLevel().physics());
    return all;
}

// Angles between reported normals and the exact ones, over face hits.
struct NormalErrors {
    int faceHits = 0;
    int overOneDegree = 0;
    int atStart = 0;  // shapes already touched where the cast began
    double worst = 0;
};

template <class Run>
NormalErrors faceNormalErrors(Kind kind, Run run) {
    const auto& blocks = OurLevel::blocks();
    NormalErrors e;
    for (const Cast& c : casts()) {
        for (const Seen& s : run(kind, c)) {
            Vec3 exact;
            e.atStart += s.distance <= 0 ? 1 : 0;
            if (s.block < 0 || s.distance <= 0 || !faceNormal(blocks[s.block], s.point, exact)) continue;
            double angle = angleDegrees(s.normal, exact);
            ++e.faceHits;
            e.overOneDegree += angle > 1.0 ? 1 : 0;
            e.worst = std::max(e.worst, angle);
        }
    }
    return e;
}

void reportNormals(benchmark::State& state, const NormalErrors& e) {
    state.counters["face_hits"] = e.faceHits;
    state.counters["max_normal_err_deg"] = e.worst;
    state.counters["normals_off_1deg"] = e.overOneDegree;
    state.counters["start_hits"] = e.atStart;
}

std::vector<Seen> ourHits(Kind kind, const Cast& c) { return ourLevel().run(kind, c); }

void runOurs(benchmark::State& state, Kind kind) {
    PhysicsWorld& physics = ourLevel().physics();
    const auto& all = casts();
    std::size_t i = 0, hits = 0, count = 0;
    Vec3 half{0, kCapsuleHalfCore, 0};
    std::vector<RaycastHit> found;  // filled again by each cast, as the character's casts are
    for (auto _ : state) {
        const Cast& c = all[i++ & 4095];
        if (kind == Kind::Ray) {
            RaycastHit hit;
            hits += physics.raycast(c.at, c.dir, hit, kRayLength) ? 1 : 0;
        } else if (kind == Kind::Sphere) {
            physics.sphereCastAll(c.at, kSphereRadius, c.dir, c.distance, LayerMask::all(), found);
            hits += found.size();
        } else {
            physics.capsuleCastAll(c.at - half, c.at + half, kCapsuleRadius, c.dir, c.distance, LayerMask::all(),
                                   found);
            hits += found.size();
        }
        ++count;
    }
    state.counters["casts_per_s"] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
    state.counters["hits_per_cast"] = double(hits) / double(std::max<std::size_t>(count, 1));
    reportNormals(state, faceNormalErrors(kind, ourHits));
}

void BM_Ours_Raycast(benchmark::State& state) { runOurs(state, Kind::Ray); }
void BM_Ours_SphereCastAll(benchmark::State& state) { runOurs(state, Kind::Sphere); }
void BM_Ours_CapsuleCastAll(benchmark::State& state) { runOurs(state, Kind::Capsule); }
BENCHMARK(BM_Ours_Raycast);
BENCHMARK(BM_Ours_SphereCastAll);
BENCHMARK(BM_Ours_CapsuleCastAll);

// The yes/no capsule cast stops at the first hit.
void BM_Ours_CapsuleCast(benchmark::State& state) {
    PhysicsWorld& physics = ourLevel().physics();
    const auto& all = casts();
    std::size_t i = 0, hits = 0;
    Vec3 half{0, kCapsuleHalfCore, 0};
    for (auto _ : state) {
        const Cast& c = all[i++ & 4095];
        hits += physics.capsuleCast(c.at - half, c.at + half, kCapsuleRadius, c.dir, c.distance, LayerMask::all());
    }
    state.counters["casts_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit_rate"] = double(hits) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_Ours_CapsuleCast);

#if QM_HAVE_BULLET

// --- the same level through the library ----------------------------------------------------

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 qmv(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

class BulletLevel {
public:
    BulletLevel()
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_), capsule_(kCapsuleRadius, 2 * kCapsuleHalfCore),
          sphere_(kSphereRadius) {
        const auto& blocks = OurLevel::blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            shapes_.push_back(std::make_unique<btBoxShape>(bt(b.half)));
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shapes_.back().get());
            btQuaternion q(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
            object->setWorldTransform(btTransform(q, bt(b.center)));
            object->setUserIndex(int(i));
            world_.addCollisionObject(object.get());
            objects_.push_back(std::move(object));
        }
        world_.updateAabbs();
        // Its fairest set-up for a level that stands still: two broadphase updates move
        // every proxy into the tree of resting ones, and both trees are rebuilt top-down
        // (as an application would once its level has loaded) rather than left as the
        // one-by-one inserts grew them.
        for (int i = 0; i < 3; ++i) broadphase_.calculateOverlappingPairs(&dispatcher_);
        broadphase_.optimize();
    }
    ~BulletLevel() {
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    // Every object a sweep touches, each with its own fraction; only counted while timed.
    struct AllSweepHits : btCollisionWorld::ConvexResultCallback {
        std::vector<Seen>* out = nullptr;
        std::size_t count = 0;
        float length = 0;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            ++count;
            if (!out) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            out->push_back({r.m_hitCollisionObject->getUserIndex(), float(r.m_hitFraction) * length,
                            qmv(r.m_hitPointLocal), qmv(n)});
            return m_closestHitFraction;  // keep going: every hit, not only the nearest
        }
    };

    std::size_t run(Kind kind, const Cast& c, std::vector<Seen>* out) {
        if (kind == Kind::Ray) {
            btVector3 from = bt(c.at), to = bt(c.at + c.dir * kRayLength);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world_.rayTest(from, to, cb);
            if (!cb.hasHit()) return 0;
            if (out)
                out->push_back({cb.m_collisionObject->getUserIndex(), float(cb.m_closestHitFraction) * kRayLength,
                                qmv(cb.m_hitPointWorld), qmv(cb.m_hitNormalWorld)});
            return 1;
        }
        const btConvexShape* shape = kind == Kind::Sphere ? static_cast<const btConvexShape*>(&sphere_) : &capsule_;
        btTransform from(btQuaternion::getIdentity(), bt(c.at)), to(btQuaternion::getIdentity(), bt(c.at + c.dir * c.distance));
        AllSweepHits cb;
        cb.out = out;
        cb.length = c.distance;
        world_.convexSweepTest(shape, from, to, cb);
        return cb.count;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
    btCapsuleShape capsule_;
    btSphereShape sphere_;
    std::vector<std::unique_ptr<btBoxShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

BulletLevel& bulletLevel() {
    static BulletLevel level;
    return level;
}

std::vector<Seen> bulletHits(Kind kind, const Cast& c) {
    std::vector<Seen> out;
    bulletLevel().run(kind, c, &out);
    return out;
}

// Largest distance disagreement with the physics world on the same block, over face hits.
double worstDistanceGap(Kind kind) {
    const auto& blocks = OurLevel::blocks();
    double worst = 0;
    for (const Cast& c : casts()) {
        std::vector<Seen> ours = ourHits(kind, c), theirs = bulletHits(kind, c);
        for (const Seen& t : theirs) {
            for (const Seen& o : ours) {
                Vec3 exact;
                if (o.block != t.block || o.distance <= 0 || t.distance <= 0) continue;
                if (!faceNormal(blocks[o.block], o.point, exact)) continue;
                worst = std::max(worst, std::fabs(double(o.distance) - t.distance));
            }
        }
    }
    return worst;
}

void runBullet(benchmark::State& state, Kind kind) {
    BulletLevel& level = bulletLevel();
    const auto& all = casts();
    std::size_t i = 0, hits = 0, count = 0;
    for (auto _ : state) {
        hits += level.run(kind, all[i++ & 4095], nullptr);
        ++count;
    }
    state.counters["casts_per_s"] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
    state.counters["hits_per_cast"] = double(hits) / double(std::max<std::size_t>(count, 1));
    reportNormals(state, faceNormalErrors(kind, bulletHits));
    state.counters["max_dist_gap"] = worstDistanceGap(kind);
}

void BM_Bullet_RayTest(benchmark::State& state) { runBullet(state, Kind::Ray); }
void BM_Bullet_SphereSweepAll(benchmark::State& state) { runBullet(state, Kind::Sphere); }
void BM_Bullet_CapsuleSweepAll(benchmark::State& state) { runBullet(state, Kind::Capsule); }
BENCHMARK(BM_Bullet_RayTest);
BENCHMARK(BM_Bullet_SphereSweepAll);
BENCHMARK(BM_Bullet_CapsuleSweepAll);

#endif

}  // namespace
}  // namespace qm
