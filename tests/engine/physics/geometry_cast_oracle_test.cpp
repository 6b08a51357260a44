/*
 * Runs the ray, sphere and capsule casts on thousands of random cases and compares them with a
 * slow reference in double precision. runOracle picks a target shape and scene, makeCase draws a
 * cast aimed near the target, and check runs both versions and compares hit, distance and contact.
 * Cases too close to call are counted as ambiguous and not judged. The counts are checked
 * afterwards, so a generator that mostly missed could not pass unnoticed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/physics/geometry/capsule_cast.h"
#include "engine/physics/geometry/ray_cast.h"
#include "engine/physics/geometry/sphere_cast.h"
#include "geometry_reference.h"

namespace qm {
namespace {

using reference::Caster;
using reference::P3;
using reference::Scene;

enum class Kind { Ray, Sphere, Capsule };

struct CastCase {
    Kind kind;
    CapsuleShape caster;  // a ray is a zero-radius point, a sphere a zero-length capsule
    Vec3 dir;
    float maxDistance;
    Shape target;
};

std::optional<ShapeHit> run(const CastCase& c) {
    switch (c.kind) {
        case Kind::Ray: return rayCast(c.caster.p0, c.dir, c.maxDistance, c.target);
        case Kind::Sphere: return sphereCast({c.caster.p0, c.caster.radius}, c.dir, c.maxDistance, c.target);
        case Kind::Capsule: return capsuleCast(c.caster, c.dir, c.maxDistance, c.target);
    }
    // Needed because an enum may hold a value outside its list, so the switch alone does not cover
    // every path.
    return std::nullopt;
}

Caster casterOf(const CastCase& c) { return {P3(c.caster.p0), P3(c.caster.p1), std::fabs(c.caster.radius)}; }

CastCase makeCase(reference::ShapeFactory& f, Kind kind, int targetKind, Scene scene) {
    CastCase c{kind, {}, {}, 0.0f, f.target(targetKind, scene)};
    // Both non-free scenes stay in the z = 0 plane.
    bool planar = scene != Scene::Free;
    P3 aim = reference::centerOf(c.target);
    Vec3 toward{float(aim.x), float(aim.y), planar ? 0.0f : float(aim.z)};
    Vec3 origin = toward + f.point(4.0, scene);
    // Zero for rays and spheres, so both ends of the core meet in one point. Capsules in a planar
    // scene stand upright.
    Vec3 half = kind == Kind::Capsule ? (planar ? Vec3::up() : f.direction(scene)) * f.value(0.0, 1.0, scene)
                                      : Vec3::zero();
    float radius = kind == Kind::Ray ? 0.0f : f.value(0.25, 1.0, scene);
    c.caster = {origin - half, origin + half, radius};
    // The free scene stops at the first test and draws no number here, so the random stream
    // advances differently per scene.
    if (scene != Scene::Free && f.pick(2) == 0) {
        c.dir = f.direction(scene);  // often straight along an axis
    } else {
        // Aiming at a point near the target centre keeps hits common, and the offset still lets
        // some casts miss.
        c.dir = (toward + f.point(1.5, scene) - origin).normalized();
    }
    // Origin and aim can coincide, which leaves nothing to normalise; a cast needs some direction.
    if (c.dir == Vec3::zero()) c.dir = Vec3::down();
    c.maxDistance = f.value(0.5, 10.0, scene);
    return c;
}

struct ShapeCastTally {
    int hits = 0, misses = 0, initial = 0, ambiguous = 0;
};

// The hit must be a real touching configuration: point on the target, normal unit and
// against the motion, and the caster's core exactly one radius out along the normal.
void expectConsistentHit(const CastCase& c, const ShapeHit& hit, const std::string& where) {
    P3 n(hit.normal), point(hit.point), dir(c.dir);
    EXPECT_NEAR(reference::len(n), 1.0, 1e-5) << where;
    // A normal at right angles to the motion is allowed, since a contact may be a pure graze.
    EXPECT_LE(reference::dot(n, dir), 1e-5) << where;
    EXPECT_NEAR(reference::signedDistance(c.target, point), 0.0, 1e-4) << where;
    Caster k = casterOf(c);
    P3 shift = reference::unit(dir) * hit.distance;
    // Going one radius out from the contact must land on the core at its hit position. A ball of
    // radius 0.5 on a top face at 0.5 has its centre at 1.0, and 0.5 + 0.5 gives 1.0. For a ray
    // the radius is 0, so the contact itself must be the ray's end.
    double coreToOut = reference::segmentPointDistance(k.a + shift, k.b + shift, point + n * k.radius);
    EXPECT_NEAR(coreToOut, 0.0, 1e-4) << where;
}

void check(const CastCase& c, ShapeCastTally& tally, const std::string& where) {
    std::optional<ShapeHit> hit = run(c);
    Caster k = casterOf(c);
    P3 dir = reference::unit(P3(c.dir));
    double startGap = reference::gap(k, {}, c.target);
    // Within 1e-6 of touching at the start, float and double may disagree on whether the shapes
    // overlap.
    if (std::fabs(startGap) < 1e-6) {
        ++tally.ambiguous;
        return;
    }
    reference::CastResult ref = reference::cast(k, dir, c.maxDistance, c.target);
    if (ref.initial) {
        ++tally.initial;
        // Rays differ from the other casts here: starting inside means no hit, while a sphere or
        // capsule reports distance 0 with the normal straight against its motion.
        if (c.kind == Kind::Ray) {
            EXPECT_FALSE(hit.has_value()) << where << " ray starting inside";
            return;
        }
        ASSERT_TRUE(hit.has_value()) << where;
        EXPECT_TRUE(hit->initialOverlap) << where;
        EXPECT_EQ(hit->distance, 0.0f) << where;
        EXPECT_NEAR(Vec3::distance(hit->normal, -c.dir), 0.0f, 1e-6f) << where;
        return;
    }
    // Two more close calls: passing within 1e-6 of the surface, and arriving at the very end of
    // the range.
    bool grazing = std::fabs(ref.minGap) < 1e-6 || (ref.hit && ref.distance > c.maxDistance - 1e-6);
    if (grazing) {
        ++tally.ambiguous;
        return;
    }
    ASSERT_EQ(hit.has_value(), ref.hit) << where << " reference distance " << ref.distance;
    if (!ref.hit) {
        ++tally.misses;
        return;
    }
    ++tally.hits;
    EXPECT_FALSE(hit->initialOverlap) << where;
    EXPECT_NEAR(hit->distance, ref.distance, 1e-4) << where;
    expectConsistentHit(c, *hit, where);
}

void runOracle(Kind kind, int casesPerTarget, unsigned seed) {
    const char* targetNames[] = {"box", "sphere", "capsule"};
    const char* sceneNames[] = {" free", " flat", " grid"};
    // One generator feeds all nine target and scene pairs in turn, so changing the case count also
    // changes the cases of later pairs.
    reference::ShapeFactory factory(seed);
    for (int targetKind = 0; targetKind < 3; ++targetKind) {
        for (Scene scene : {Scene::Free, Scene::Flat, Scene::Grid}) {
            ShapeCastTally tally;
            std::string name = std::string(targetNames[targetKind]) + sceneNames[int(scene)];
            for (int i = 0; i < casesPerTarget; ++i) {
                CastCase c = makeCase(factory, kind, targetKind, scene);
                check(c, tally, name + " #" + std::to_string(i));
            }
            SCOPED_TRACE(name);
            // The scenes must exercise both outcomes, and ambiguity must stay rare.
            EXPECT_GT(tally.hits, casesPerTarget / 8);
            EXPECT_GT(tally.misses, casesPerTarget / 20);
            EXPECT_LT(tally.ambiguous, scene == Scene::Grid ? casesPerTarget / 4 : casesPerTarget / 50 + 2);
        }
    }
}

TEST(CastOracleTest, RayCastsMatchBruteForce) { runOracle(Kind::Ray, 3000, 11u); }

TEST(CastOracleTest, SphereCastsMatchBruteForce) { runOracle(Kind::Sphere, 2000, 23u); }

TEST(CastOracleTest, CapsuleCastsMatchBruteForce) { runOracle(Kind::Capsule, 1000, 37u); }

}  // namespace
}  // namespace qm
