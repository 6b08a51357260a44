// Seeded random scenes driven through the physics world, checked against brute force:
// every collider is tested on its own, without the broadphase, by bisection on the
// geometry's overlap test along the path. Objects move, toggle and change layer
// between rounds so that stale or dropped broadphase entries would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "engine/physics/geometry/capsule_cast.h"
#include "engine/physics/geometry/proximity.h"
#include "engine/physics/geometry/ray_cast.h"
#include "engine/physics/geometry/sphere_cast.h"
#include "physics_test_scene.h"

namespace qm {
namespace {

using test::PhysicsScene;

// query() turns pick(3) straight into this type, so the values must run from zero without gaps and
// their number must match that argument.
enum class Cast { Ray, Sphere, Capsule };

// One cast of whichever kind. p1 equals p0 for rays and spheres, and radius is 0 for rays. dir
// must have unit length, because brute() reads its sweep parameter as a distance.
struct CastQuery {
    Cast kind;
    Vec3 p0, p1;  // p1 used by capsules
    float radius;
    Vec3 dir;
    float maxDistance;
    LayerMask mask;
    TriggerRule rule;
};

// Everything is drawn from one generator, so a seed reproduces the scene and its queries within a
// build. One extra draw anywhere shifts all the draws after it.
class RandomScene {
public:
    explicit RandomScene(unsigned seed) : rng_(seed) {
        // Parents come first because add() picks among these three. Their scale is uniform, so a
        // turned child under them is not skewed.
        for (int i = 0; i < 3; ++i)
            parents_.push_back(&s.object("Parent" + std::to_string(i), point(), turn(), Vec3::one() * u(0.7, 1.4)));
        for (int i = 0; i < 150; ++i) add(i);
    }

    PhysicsScene s;
    std::vector<Collider*> colliders;  // in creation order

    double u(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    Vec3 point() { return {float(u(-12, 12)), float(u(-6, 6)), float(u(-3, 3))}; }
    // One direction in four lies along an axis. The others are redrawn until longer than 0.2,
    // because normalising a very short vector would magnify its rounding error.
    Vec3 unit() {
        if (pick(4) == 0) {
            const Vec3 axes[] = {Vec3::up(), Vec3::down(), Vec3::left(), Vec3::right(), Vec3::forward()};
            return axes[pick(5)];
        }
        for (;;) {
            Vec3 v{float(u(-1, 1)), float(u(-1, 1)), float(u(-1, 1))};
            if (v.length() > 0.2f) return v.normalized();
        }
    }
    Quat turn() { return pick(4) == 0 ? Quat::identity() : Quat::angleAxis(float(u(0, 360)), unit()); }
    Vec3 scale() {
        // The size of each factor is between 0.5 and 2, and one in six is negative, so mirrored
        // scales reach the world shapes too.
        auto axis = [&] { return float(u(0.5, 2.0) * (pick(6) == 0 ? -1.0 : 1.0)); };
        return pick(3) == 0 ? Vec3::one() : Vec3{axis(), axis(), axis()};
    }

    void add(int i) {
        Transform* parent = pick(5) == 0 ? &parents_[pick(3)]->transform() : nullptr;
        GameObject& go = s.object("c" + std::to_string(i), point(), turn(), scale(), parent);
        // Pulls a child towards its parent: a local x of 12 becomes 3.6. Otherwise many children
        // would land far outside the volume in which queries start.
        if (parent) go.transform().setLocalPosition(go.transform().localPosition() * 0.3f);
        go.setLayer(pick(4) == 0 ? 9 : 0);
        Collider* c = nullptr;
        switch (pick(3)) {
            case 0: {
                auto& b = go.addComponent<BoxCollider>();
                b.setSize({float(u(0.2, 2.5)), float(u(0.2, 2.5)), float(u(0.2, 2.5))});
                b.setCenter({float(u(-0.3, 0.3)), 0, 0});
                c = &b;
                break;
            }
            case 1: {
                auto& b = go.addComponent<SphereCollider>();
                b.setRadius(float(u(0.15, 1.0)));
                c = &b;
                break;
            }
            default: {
                auto& b = go.addComponent<CapsuleCollider>();
                b.setRadius(float(u(0.15, 0.6)));
                // The height can be less than two radii, 0.3 against 1.2 at the extremes, so some
                // capsules have no straight part and act as balls.
                b.setHeight(float(u(0.3, 3.0)));
                b.setDirection(pick(3));
                c = &b;
            }
        }
        c->isTrigger = pick(6) == 0;
        colliders.push_back(c);
    }

    // Small moves within the broadphase margin, large ones, parent moves, toggles, layers.
    void shake() {
        // Six of the twelve outcomes change something, so about half the colliders keep their own
        // state and must still be found among those that moved.
        for (Collider* c : colliders) {
            Transform& t = c->transform();
            switch (pick(12)) {
                case 0: t.setPosition(t.position() + Vec3{0.03f, -0.02f, 0.01f}); break;
                case 1: t.setPosition(point()); break;
                case 2: t.setRotation(turn()); break;
                case 3: c->setEnabled(!c->enabled()); break;
                case 4: c->gameObject().setLayer(c->gameObject().layer() == 9 ? 0 : 9); break;
                case 5: t.setLocalScale(scale()); break;
                default: break;
            }
        }
        // This moves the children without a call on their own transforms. The two picks are
        // separate, so the parent that moves and the one that turns may differ.
        parents_[pick(3)]->transform().setPosition(point());
        parents_[pick(3)]->transform().setRotation(turn());
    }

    CastQuery query() {
        CastQuery q{};
        q.kind = Cast(pick(3));
        q.p0 = point();
        q.radius = q.kind == Cast::Ray ? 0.0f : float(u(0.1, 0.8));
        // The core length may come out near zero, which brings in capsules that are almost
        // spheres.
        q.p1 = q.kind == Cast::Capsule ? q.p0 + unit() * float(u(0.0, 1.5)) : q.p0;
        q.dir = unit();
        q.maxDistance = float(u(0.5, 15.0));
        const LayerMask masks[] = {LayerMask::all(), LayerMask::only(9), LayerMask::all().without(9)};
        q.mask = masks[pick(3)];
        const TriggerRule rules[] = {TriggerRule::UseGlobal, TriggerRule::Ignore, TriggerRule::Collide};
        q.rule = rules[pick(3)];
        return q;
    }

    std::vector<RaycastHit> run(const CastQuery& q) {
        switch (q.kind) {
            case Cast::Ray: return s.physics.raycastAll(q.p0, q.dir, q.maxDistance, q.mask, q.rule);
            case Cast::Sphere: return s.physics.sphereCastAll(q.p0, q.radius, q.dir, q.maxDistance, q.mask, q.rule);
            case Cast::Capsule:
                return s.physics.capsuleCastAll(q.p0, q.p1, q.radius, q.dir, q.maxDistance, q.mask, q.rule);
        }
        return {};
    }

    // The colliders a query may see, by the rules alone, in creation order.
    std::vector<Collider*> eligible(LayerMask mask, TriggerRule rule) const {
        std::vector<Collider*> out;
        // UseGlobal counts as ignoring triggers here. That holds because the scene leaves the
        // project's queriesHitTriggers at its default of false; a scene that turned it on would
        // need another rule.
        for (Collider* c : colliders)
            if (c->isActiveAndEnabled() && mask.contains(c->gameObject().layer()) &&
                (!c->isTrigger || rule == TriggerRule::Collide))
                out.push_back(c);
        return out;
    }

private:
    std::mt19937 rng_;
    std::vector<GameObject*> parents_;
};

// The cast shape moved `t` along the direction, with its radius changed by `inflate`.
Shape casterAt(const CastQuery& q, double t, float inflate) {
    auto at = [&](Vec3 p) {
        return Vec3{float(p.x + q.dir.x * t), float(p.y + q.dir.y * t), float(p.z + q.dir.z * t)};
    };
    // The clamp keeps a negative inflate from giving a negative radius. Rays come out as spheres
    // of radius 0, or of radius eps for the outer version.
    float r = std::max(0.0f, q.radius + inflate);
    if (q.kind == Cast::Capsule) return CapsuleShape{at(q.p0), at(q.p1), r};
    return SphereShape{at(q.p0), r};
}

// Whether and where the cast first touches `target`, by the geometry's own overlap and
// distance tests only: distance along a straight sweep is convex, so golden section
// finds its minimum and bisection the first moment of contact before it.
struct Brute {
    bool hit = false;
    bool atStart = false;
    double distance = 0;
};

Brute brute(const CastQuery& q, const Shape& target, float inflate) {
    auto gap = [&](double t) { return double(distance(casterAt(q, t, inflate), target)); };
    auto touches = [&](double t) { return overlaps(casterAt(q, t, inflate), target); };
    Brute b;
    // Contact at the start is settled first, because the bisection below needs a start that does
    // not touch. The distance then stays 0.
    if (touches(0.0)) {
        b.hit = b.atStart = true;
        return b;
    }
    // g is about 0.618 and satisfies g * g = 1 - g, so one probe of each step can serve again in
    // the next. On 0 to 10 the probes are 3.82 and 6.18; keeping the left part gives 0 to 6.18
    // with probes 2.36 and 3.82.
    const double g = 0.5 * (std::sqrt(5.0) - 1.0);
    double lo = 0, hi = q.maxDistance;
    double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
    double fc = gap(c), fd = gap(d);
    // The loop stops once a probe touches, since any touching position will do as the far end of
    // the bisection. Otherwise 80 steps shrink the interval by about 1e-17, past what a double
    // resolves.
    for (int i = 0; i < 80 && fc > 0 && fd > 0; ++i) {
        if (fc <= fd) {
            hi = d, d = c, fd = fc, c = hi - g * (hi - lo), fc = gap(c);
        } else {
            lo = c, c = d, fc = fd, d = lo + g * (hi - lo), fd = gap(d);
        }
    }
    double deepest = fc <= fd ? c : d;
    // The probes approach the end of the sweep without landing on it, so a contact made only at
    // the full distance is tested on its own.
    if (touches(q.maxDistance) && !touches(deepest)) deepest = q.maxDistance;
    if (!touches(deepest)) return b;
    // Throughout the loop a does not touch and z does. Since the touching positions form one
    // interval, z closes in on its start, and the result is a position that touches.
    double a = 0, z = deepest;
    for (int i = 0; i < 60; ++i) {
        double mid = 0.5 * (a + z);
        (touches(mid) ? z : a) = mid;
    }
    b.hit = true;
    b.distance = z;
    return b;
}

// Conservative box around the whole sweep, to skip far targets quickly.
Aabb sweptBounds(const CastQuery& q) {
    // The margin of 0.01 is larger than the eps of checkCast(), so a target skipped by this box
    // cannot be one that the thicker cast would touch.
    Aabb a = boundsOf(casterAt(q, 0.0, 0.01f)), b = boundsOf(casterAt(q, q.maxDistance, 0.01f));
    return Aabb::merged(a, b);
}

// Apart from casts, these count pairs of a cast and a collider near its sweep. initial is part of
// hits, and hits is part of decided; grazing pairs are those where either answer is accepted.
struct WorldCastTally {
    int casts = 0, hits = 0, decided = 0, grazing = 0, initial = 0;
};

void checkCast(RandomScene& scene, const CastQuery& q, WorldCastTally& tally) {
    // Each target is swept twice, by a caster thinner by eps and by one thicker by eps. If the
    // thin one hits, the world must hit; if the thick one misses, the world must miss. Anything in
    // between is grazing and left open.
    const float eps = 1e-4f;
    std::vector<RaycastHit> got = scene.run(q);
    ++tally.casts;
    // Creation order, each collider once.
    for (std::size_t i = 1; i < got.size(); ++i)
        ASSERT_LT(got[i - 1].collider->creationSequence(), got[i].collider->creationSequence());

    Aabb swept = sweptBounds(q);
    for (Collider* c : scene.eligible(q.mask, q.rule)) {
        Shape target = c->worldShape();
        auto found = std::find_if(got.begin(), got.end(), [&](const RaycastHit& h) { return h.collider == c; });
        bool reported = found != got.end();
        // Far pairs are checked but not tallied, so the ratio tested at the end speaks of near
        // pairs only.
        if (!swept.overlaps(boundsOf(target))) {
            EXPECT_FALSE(reported) << c->gameObject().name() << " reported far from the sweep";
            continue;
        }
        // A ray has no thinner version: the point itself is the inner caster.
        Brute inner = brute(q, target, q.kind == Cast::Ray ? 0.0f : -eps);
        Brute outer = brute(q, target, eps);
        std::string what = c->gameObject().name() + " kind " + std::to_string(int(q.kind));
        if (q.kind == Cast::Ray && inner.atStart) {
            EXPECT_FALSE(reported) << what << ": a ray from inside hit";
            ++tally.decided;
            continue;
        }
        if (q.kind == Cast::Ray && outer.atStart) {
            ++tally.grazing;  // starts on the surface
            continue;
        }
        // The thinner caster touches, so the real one does too. The ASSERT must stay ahead of the
        // lines that read found, which is the end iterator when nothing was reported.
        if (inner.hit) {
            ++tally.decided;
            ++tally.hits;
            ASSERT_TRUE(reported) << what << ": dropped a hit at " << inner.distance;
            if (inner.atStart) {
                ++tally.initial;
                EXPECT_EQ(found->distance, 0.0f) << what;
                EXPECT_EQ(found->normal, -q.dir) << what;
            } else {
                // A thicker caster touches earlier and a thinner one later, so the true distance
                // lies between the two. The extra 1e-4 allows for float rounding in the reported
                // value.
                EXPECT_GE(found->distance, outer.distance - 1e-4) << what;
                EXPECT_LE(found->distance, inner.distance + 1e-4) << what;
                EXPECT_NEAR(found->normal.length(), 1.0f, 1e-5f) << what;
                EXPECT_LT(Vec3::dot(found->normal, q.dir), 1e-6f) << what << ": normal faces along the cast";
            }
            EXPECT_EQ(found->transform, c->attachedRigidbody() ? &c->attachedRigidbody()->transform() : &c->transform());
        } else if (!outer.hit) {
            ++tally.decided;
            // For a correct miss found is the end iterator. The message may still read it, because
            // gtest evaluates streamed values only when the check fails.
            EXPECT_FALSE(reported) << what << ": reported a miss as a hit at " << found->distance;
        } else {
            ++tally.grazing;
        }
    }
    // Nothing beyond the eligible colliders.
    auto pool = scene.eligible(q.mask, q.rule);
    // The loop above visits eligible colliders alone, so a hit on a disabled, masked or trigger
    // collider would pass unseen without this reverse check.
    for (const RaycastHit& h : got) EXPECT_NE(std::find(pool.begin(), pool.end(), h.collider), pool.end());
}

void checkOverlaps(RandomScene& scene) {
    Vec3 c = scene.point();
    float r = float(scene.u(0.2, 2.0));
    Vec3 top = c + scene.unit() * float(scene.u(0.0, 2.0));
    std::vector<std::string> expected, capsuleHits;
    // The expected answers use the same overlap function on exact shapes, so no tolerance is
    // needed. The names are compared as ordered lists, which checks creation order as well.
    for (Collider* col : scene.eligible(LayerMask::all(), TriggerRule::UseGlobal)) {
        if (overlaps(SphereShape{c, r}, col->worldShape())) expected.push_back(col->gameObject().name());
        if (overlaps(CapsuleShape{c, top, r}, col->worldShape())) capsuleHits.push_back(col->gameObject().name());
    }
    EXPECT_EQ(test::namesOf(scene.s.physics.overlapSphere(c, r, LayerMask::all())), expected);
    EXPECT_EQ(scene.s.physics.checkCapsule(c, top, r, LayerMask::all()), !capsuleHits.empty());
}

TEST(PhysicsOracle, RandomCastsThroughTheWorldMatchBruteForce) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RandomScene scene(seed);
        WorldCastTally tally;
        // The first round sees the scene as built, and the later three see it after one, two and
        // three shakes. Each seed therefore makes 240 casts.
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 60; ++i) {
                CastQuery q = scene.query();
                checkCast(scene, q, tally);
                // An ASSERT inside checkCast() leaves only that function, so the test has to stop
                // itself here.
                if (HasFatalFailure()) return;
                checkOverlaps(scene);
            }
            scene.shake();
            test::stepFrames(*scene.s.world, 1);
        }
        // The checks decided most pairs and met plenty of hits, some at the start.
        EXPECT_GT(tally.hits, 150);
        EXPECT_GT(tally.initial, 10);
        // Grazing pairs must stay below a fiftieth of the decided ones: 40 of them need more than
        // 2000 decided. Otherwise the tolerance could be hiding real differences.
        EXPECT_LT(tally.grazing * 50, tally.decided);
    }
}

// Level-like scenes on a quarter-unit grid: unturned blocks whose faces line up, casts
// along the axes that slide exactly along faces or start exactly touching. Every
// collider cast on its own must give the world's answer, bit for bit.
TEST(PhysicsOracle, GridScenesMatchCollidersCastOneByOne) {
    std::mt19937 rng(5u);
    // Multiples of a quarter are exact in binary floating point, so equal coordinates are equal to
    // the last bit and touching faces really touch.
    auto grid = [&](int lo, int hi) { return float(std::uniform_int_distribution<int>(lo, hi)(rng)) * 0.25f; };
    PhysicsScene s;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 120; ++i) {
        Vec3 at{grid(-40, 40), grid(-20, 20), 0};
        Vec3 size{grid(1, 12), grid(1, 6), 2};
        colliders.push_back(&s.box("b" + std::to_string(i), at, size));
    }
    const Vec3 axes[] = {Vec3::up(), Vec3::down(), Vec3::left(), Vec3::right()};
    int hits = 0, touching = 0;
    for (int i = 0; i < 400; ++i) {
        Vec3 o{grid(-40, 40), grid(-20, 20), 0};
        // The direction changes with every cast and the kind with every fourth, so each run of 12
        // casts covers all pairs of direction and kind.
        Vec3 dir = axes[i % 4];
        float r = grid(1, 3), maxDistance = grid(1, 24);
        CapsuleShape capsule{o, o + Vec3{0, grid(0, 4), 0}, r};
        int kind = (i / 4) % 3;
        std::vector<RaycastHit> got =
            kind == 0 ? s.physics.raycastAll(o, dir, maxDistance)
            : kind == 1 ? s.physics.sphereCastAll(o, r, dir, maxDistance, LayerMask::all())
                        : s.physics.capsuleCastAll(capsule.p0, capsule.p1, r, dir, maxDistance, LayerMask::all());
        // Both lists are in creation order, so one index walks through got while the loop walks
        // the colliders. A dropped, extra or misplaced hit breaks the match.
        std::size_t next = 0;
        for (Collider* c : colliders) {
            Shape target = c->worldShape();
            std::optional<ShapeHit> alone =
                kind == 0 ? rayCast(o, dir, maxDistance, target)
                : kind == 1 ? sphereCast({o, r}, dir, maxDistance, target)
                            : capsuleCast(capsule, dir, maxDistance, target);
            if (!alone) continue;
            ++hits;
            touching += alone->initialOverlap ? 1 : 0;
            ASSERT_LT(next, got.size()) << "cast " << i << " dropped " << c->gameObject().name();
            ASSERT_EQ(got[next].collider, c) << "cast " << i;
            // Exact equality is meant: finding candidates through the broadphase may decide which
            // colliders are tested but must not change the arithmetic of a hit.
            EXPECT_EQ(got[next].distance, alone->distance);
            EXPECT_EQ(got[next].point, alone->point);
            // For an initial overlap the world reports the reversed cast direction, whatever
            // normal the shape cast gave.
            EXPECT_EQ(got[next].normal, alone->initialOverlap ? -dir : alone->normal);
            ++next;
        }
        EXPECT_EQ(next, got.size()) << "cast " << i << " reported extra hits";
    }
    // These floors keep the test from passing on a scene where the casts meet next to nothing.
    EXPECT_GT(hits, 300);
    EXPECT_GT(touching, 20);
}

}  // namespace
}  // namespace qm
