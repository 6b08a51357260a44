// Properties of the collision body over seeded random worlds: boxes of random size, place and
// turn, a character at a free place, and moves of random velocity, from a crawl along a
// surface to far more than a step's cast can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "collision_test_scene.h"
#include "engine/physics/geometry/proximity.h"
#include "game/collision/c_grounded_info.h"

using namespace collision_test;
using qm::Vec2;
using qm::Vec3;

namespace {

// Deeper than this counts as overlapping; touching and cast margins do not.
constexpr float kPenetration = 1e-3f;
// A reported ground point lies this close to a collider's surface.
constexpr float kOnSurface = 2e-3f;

struct RandomWorld {
    std::unique_ptr<qm::World> world = makeWorld();
    std::vector<qm::BoxCollider*> solids;
    ControlledCapsuleCollider* body = nullptr;
    std::mt19937 random;

    explicit RandomWorld(std::uint32_t seed) : random(seed) {
        solids.push_back(addFloor(*world).getComponent<qm::BoxCollider>());
        for (int i = 0; i < 14; ++i) {
            const Vec3 center(uniform(-12.0f, 12.0f), uniform(-0.5f, 7.0f), 0.0f);
            const Vec3 size(uniform(0.2f, 5.0f), uniform(0.2f, 3.0f), 1.0f);
            const float turn = chance(0.5f) ? uniform(-80.0f, 80.0f) : 0.0f;
            solids.push_back(addBox(*world, center, size, turn, "Box" + std::to_string(i)).getComponent<qm::BoxCollider>());
        }
        step(*world);
        // The first free place on a random walk of candidates.
        for (int attempt = 0; attempt < 400 && !body; ++attempt) {
            const Vec3 at(uniform(-11.0f, 11.0f), uniform(1.0f, 9.0f), 0.0f);
            if (qm::PhysicsWorld::of(*world).checkCapsule(at - Vec3(0, 0.76f, 0), at + Vec3(0, 0.76f, 0), 0.26f,
                                                          qm::LayerMask::all()))
                continue;
            body = &addCharacter(*world, at);
        }
        if (body) step(*world);
    }

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }

    // A step's velocity: walking along the ground under gravity half the time, else any
    // direction at walking and falling speeds, sometimes a crawl or a launch.
    Vec2 velocity() {
        if (chance(0.5f)) return {uniform(-12.0f, 12.0f), uniform(-6.0f, 0.5f)};
        const float angle = uniform(0.0f, 6.2831853f);
        const float r = uniform(0.0f, 1.0f);
        const float speed = r < 0.1f ? uniform(0.0f, 0.05f) : r < 0.9f ? uniform(0.5f, 25.0f) : uniform(50.0f, 600.0f);
        return {std::cos(angle) * speed, std::sin(angle) * speed};
    }

    qm::CapsuleShape core() const {
        const CapsuleTransform& pose = body->GetCapsuleTransform();
        return {pose.GetDownCenter(), pose.GetUpCenter(), body->GetRadius() - kPenetration};
    }

    std::set<const qm::BoxCollider*> overlapped() const {
        std::set<const qm::BoxCollider*> out;
        const qm::Shape capsule = core();
        for (const qm::BoxCollider* solid : solids)
            if (qm::overlaps(solid->worldShape(), capsule)) out.insert(solid);
        return out;
    }

    float distanceToNearestSolid(Vec3 point) const {
        float best = qm::PhysicsWorld::kInfinity;
        for (const qm::BoxCollider* solid : solids)
            best = std::min(best, qm::distance(solid->worldShape(), qm::SphereShape{point, 0.0f}));
        return best;
    }
};

TEST(CollisionBodyProperties, AMoveNeverEntersASolidAndTheGroundPointLiesOnACollider) {
    int worlds = 0, groundedMoves = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        RandomWorld w(seed);
        if (!w.body) continue;
        ++worlds;
        for (int move = 0; move < 200; ++move) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", move " + std::to_string(move));
            const std::set<const qm::BoxCollider*> before = w.overlapped();
            const Vec2 v = w.velocity();
            w.body->UpdateWithVelocity(v);
            for (const qm::BoxCollider* solid : w.overlapped())
                if (!before.count(solid))
                    ADD_FAILURE() << "moving by " << text(v) << " entered " << solid->gameObject().name() << " at "
                                  << text(w.body->GetCapsuleTransform().GetPosition());
            if (w.body->IsGrounded()) {
                ++groundedMoves;
                const Vec3 point = w.body->GetGroundedInfo().GetPoint();
                EXPECT_LE(w.distanceToNearestSolid(point), kOnSurface) << "ground point " << text(point);
            }
            const Vec3 p = w.body->GetCapsuleTransform().GetPosition();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << text(p);
            ASSERT_EQ(p.z, 0.0f);
            // Leaving the world is fine for the body; start again somewhere else.
            if (p.y < -20.0f || std::fabs(p.x) > 60.0f || p.y > 60.0f) break;
        }
    }
    EXPECT_GE(worlds, 30) << "most random worlds have a free place for the character";
    EXPECT_GE(groundedMoves, 500) << "the moves reach the ground often enough to test its point";
}

}  // namespace
