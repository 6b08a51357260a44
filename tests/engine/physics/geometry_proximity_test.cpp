/*
 * Checks the overlap, distance, contact and closest-point functions against slow double-precision
 * references and against a few pairs worked out by hand. Random pairs come from a seeded factory;
 * referenceGap reduces each to one number whose sign says whether the shapes overlap and whose
 * size, when they are apart, is the distance. Pairs within 1e-6 of touching are kept out of the
 * strict checks, because rounding could tip them either way. Contacts are also tested by
 * consequence: A is shifted along the reported normal and overlaps is asked again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/physics/geometry/closest_points.h"
#include "engine/physics/geometry/contact_query.h"
#include "engine/physics/geometry/proximity.h"
#include "geometry_reference.h"

namespace qm {
namespace {

using reference::Caster;
using reference::P3;
using reference::Scene;

Shape moved(const Shape& s, Vec3 by) {
    if (auto* b = std::get_if<BoxShape>(&s)) return BoxShape{b->center + by, b->rotation, b->halfExtents};
    if (auto* c = std::get_if<SphereShape>(&s)) return SphereShape{c->center + by, c->radius};
    auto& k = std::get<CapsuleShape>(s);
    return CapsuleShape{k.p0 + by, k.p1 + by, k.radius};
}

// The twelve edges of a box, in world space, as zero-radius casters.
std::vector<Caster> edgesOf(const BoxShape& b) {
    std::vector<Caster> edges;
    for (int k = 0; k < 3; ++k) {
        for (int e = 0; e < 4; ++e) {
            // Both ends start at the corner with all half extents positive, so to[k] needs no
            // assignment of its own. k is the axis the edge runs along and the two bits of e pick
            // the signs on the other two: k = 0, e = 1 gives the edge from (-x, +y, -z) to (+x,
            // +y, -z).
            Vec3 from = b.halfExtents, to = b.halfExtents;
            int i = (k + 1) % 3, j = (k + 2) % 3;
            from[i] = to[i] = (e & 1) ? b.halfExtents[i] : -b.halfExtents[i];
            from[j] = to[j] = (e & 2) ? b.halfExtents[j] : -b.halfExtents[j];
            from[k] = -b.halfExtents[k];
            edges.push_back({P3(b.center + b.rotation * from), P3(b.center + b.rotation * to), 0.0});
        }
    }
    return edges;
}

// A ball is a segment of zero length. Boxes have no core: std::get throws for one, so callers must
// deal with boxes first.
Caster coreOf(const Shape& s) {
    if (auto* c = std::get_if<SphereShape>(&s)) return {P3(c->center), P3(c->center), std::fabs(c->radius)};
    auto& k = std::get<CapsuleShape>(s);
    return {P3(k.p0), P3(k.p1), std::fabs(k.radius)};
}

// Reference gap between two shapes (< 0 overlapping, 0 touching, else the distance).
// Two boxes meet exactly when an edge of one meets the other, so their gap is the
// smallest edge-to-box gap (negative, but not the depth, when they overlap).
double referenceGap(const Shape& a, const Shape& b) {
    auto* boxA = std::get_if<BoxShape>(&a);
    auto* boxB = std::get_if<BoxShape>(&b);
    if (boxA && boxB) {
        double best = std::numeric_limits<double>::infinity();
        // Both directions are needed: an edge of A can pierce a face of B while no edge of B
        // reaches A.
        for (const Caster& e : edgesOf(*boxA)) best = std::min(best, reference::gap(e, {}, b));
        for (const Caster& e : edgesOf(*boxB)) best = std::min(best, reference::gap(e, {}, a));
        return best;
    }
    // The box has to be the target, since coreOf cannot take it. Past this line A is round and B
    // may be any shape.
    if (boxA) return reference::gap(coreOf(b), {}, a);
    return reference::gap(coreOf(a), {}, b);
}

// True when A's core (a round shape's segment) stays outside B: the contact is exact.
bool coreOutside(const Shape& a, const Shape& b) {
    if (std::holds_alternative<BoxShape>(a)) return false;
    Caster core = coreOf(a);
    // With the radius gone only A's core is measured, while B keeps its own radius. Two unit balls
    // 1.5 apart overlap by 0.5, yet A's centre is 0.5 outside B, so the answer is true.
    core.radius = 0.0;
    return reference::gap(core, {}, b) > 1e-6;
}

struct PairCase {
    Shape a, b;
    std::string name;
    Vec3 away;  // a small move of A that parts the pair, for the touching cases
};

// Yields 27 * perKind pairs: three scenes times nine ordered kind pairs, so box-sphere and
// sphere-box both occur. One generator runs through all of them, so changing the loops or perKind
// changes the later shapes as well.
std::vector<PairCase> randomPairs(int perKind, unsigned seed) {
    reference::ShapeFactory f(seed);
    const char* names[] = {"box", "sphere", "capsule"};
    std::vector<PairCase> pairs;
    for (Scene scene : {Scene::Free, Scene::Flat, Scene::Grid}) {
        for (int ka = 0; ka < 3; ++ka) {
            for (int kb = 0; kb < 3; ++kb) {
                for (int i = 0; i < perKind; ++i) {
                    pairs.push_back({f.target(ka, scene), f.target(kb, scene),
                                     std::string(names[ka]) + "-" + names[kb] + " scene " +
                                         std::to_string(int(scene)) + " #" + std::to_string(i),
                                     {}});
                }
            }
        }
    }
    return pairs;
}

TEST(ShapeProximityTest, OverlapAndDistanceMatchBruteForce) {
    int overlapping = 0, apart = 0;
    for (const PairCase& c : randomPairs(150, 5u)) {
        double ref = referenceGap(c.a, c.b);
        if (std::fabs(ref) < 1e-6) continue;  // touching within rounding: either answer
        EXPECT_EQ(overlaps(c.a, c.b), ref < 0.0) << c.name << " gap " << ref;
        EXPECT_EQ(overlaps(c.b, c.a), ref < 0.0) << c.name << " swapped";
        EXPECT_NEAR(distance(c.a, c.b), std::max(ref, 0.0), 1e-5) << c.name;
        (ref < 0.0 ? overlapping : apart)++;
    }
    // Of 4050 pairs both outcomes must be common, or the loop could pass while testing just one of
    // them.
    EXPECT_GT(overlapping, 1000);
    EXPECT_GT(apart, 1000);
}

TEST(ShapeProximityTest, ExactTouchingCountsAsOverlapping) {
    // The coordinates are exact in binary, so the gaps are exactly zero: the ball's lowest point
    // is 1 - 0.5 = 0.5, the block's top. That is why the distance can be compared with 0.0f
    // without a tolerance.
    BoxShape block{{0, 0, 0}, Quat::identity(), {2, 0.5f, 1}};
    const PairCase cases[] = {
        {SphereShape{{1, 1, 0}, 0.5f}, block, "ball resting on the top", {0, 1e-3f, 0}},
        {CapsuleShape{{2.5f, -3, 0}, {2.5f, 3, 0}, 0.5f}, block, "capsule against the side", {1e-3f, 0, 0}},
        {CapsuleShape{{0, 0, 0}, {0, 2, 0}, 0.5f}, CapsuleShape{{1, 0, 0}, {1, 2, 0}, 0.5f}, "parallel capsules",
         {-1e-3f, 0, 0}},
        {SphereShape{{0, 0, 0}, 1}, SphereShape{{0, 2, 0}, 1}, "balls", {0, -1e-3f, 0}},
        {BoxShape{{0, 1, 0}, Quat::identity(), {1, 0.5f, 1}}, block, "box on the top", {0, 1e-3f, 0}},
        {BoxShape{{4, 1, 0}, Quat::identity(), {2, 0.5f, 1}}, block, "boxes meeting at an edge", {1e-3f, 0, 0}},
    };
    for (const PairCase& c : cases) {
        EXPECT_TRUE(overlaps(c.a, c.b)) << c.name;
        EXPECT_EQ(distance(c.a, c.b), 0.0f) << c.name;
        EXPECT_FALSE(overlaps(moved(c.a, c.away), c.b)) << c.name << " nudged apart";
    }
}

TEST(ShapeContactTest, ConventionsOnKnownPairs) {
    BoxShape block{{0, 0, 0}, Quat::identity(), {2, 0.5f, 1}};
    auto gap = contact(SphereShape{{1, 1.25f, 0}, 0.5f}, block, 1.0f);
    ASSERT_TRUE(gap);
    EXPECT_NEAR(gap->separation, 0.25f, 1e-6f);
    EXPECT_EQ(gap->normal, Vec3::up());  // from B (the block) toward A (the ball)
    EXPECT_NEAR(gap->point.y, 0.75f, 1e-6f);

    auto sunk = contact(SphereShape{{1, 0.8f, 0}, 0.5f}, block, 0.0f);
    ASSERT_TRUE(sunk);
    EXPECT_NEAR(sunk->separation, -0.2f, 1e-6f);
    EXPECT_EQ(sunk->normal, Vec3::up());
    EXPECT_NEAR(sunk->point.y, 0.3f, 1e-6f);  // - normal * separation reaches the top at 0.5

    auto swapped = contact(block, SphereShape{{1, 0.8f, 0}, 0.5f}, 0.0f);
    ASSERT_TRUE(swapped);
    EXPECT_NEAR(swapped->separation, -0.2f, 1e-6f);
    EXPECT_EQ(swapped->normal, Vec3::down());
    EXPECT_NEAR(swapped->point.y, 0.5f, 1e-6f);  // now on the block

    EXPECT_FALSE(contact(SphereShape{{1, 1.25f, 0}, 0.5f}, block, 0.2f)) << "beyond maxSeparation";
    EXPECT_TRUE(contact(SphereShape{{1, 1.25f, 0}, 0.5f}, block, 0.25f)) << "maxSeparation is inclusive";

    auto pills = contact(CapsuleShape{{0, 0, 0}, {0, 2, 0}, 0.5f}, CapsuleShape{{0.8f, 1, -1}, {0.8f, 1, 1}, 0.5f}, 0);
    ASSERT_TRUE(pills);
    EXPECT_NEAR(pills->separation, -0.2f, 1e-6f);
    EXPECT_EQ(pills->normal, Vec3::left());
    EXPECT_NEAR(pills->point.x, 0.5f, 1e-6f);  // A's side facing B

    // A box pressed 0.1 into the block's top: least overlap straight up.
    auto boxes = contact(BoxShape{{0.5f, 0.9f, 0}, Quat::identity(), {0.5f, 0.5f, 0.5f}}, block, 0);
    ASSERT_TRUE(boxes);
    EXPECT_NEAR(boxes->separation, -0.1f, 1e-6f);
    EXPECT_EQ(boxes->normal, Vec3::up());
    EXPECT_NEAR(boxes->point.y, 0.4f, 1e-6f);

    // A capsule whose core has sunk into the block goes out the nearest way: up.
    auto deep = contact(CapsuleShape{{-1, 0.3f, 0}, {1, 0.3f, 0}, 0.5f}, block, 0);
    ASSERT_TRUE(deep);
    // 0.2 from the core up to the top plus the radius 0.5; going down would take 0.8 + 0.5 = 1.3.
    EXPECT_NEAR(deep->separation, -0.7f, 1e-6f);
    EXPECT_EQ(deep->normal, Vec3::up());
}

void expectOnSurface(const Shape& s, Vec3 p, double tolerance, const std::string& what) {
    EXPECT_NEAR(reference::signedDistance(s, P3(p)), 0.0, tolerance) << what;
}

TEST(ShapeContactTest, RandomPairsSatisfyTheContactRelations) {
    int exact = 0, deep = 0, touching = 0;
    for (const PairCase& c : randomPairs(120, 9u)) {
        double ref = referenceGap(c.a, c.b);
        // Centres lie within 2 of the origin on each axis, so no pair is near 100 apart and a
        // contact must be found even for separated shapes.
        auto found = contact(c.a, c.b, 100.0f);
        ASSERT_TRUE(found) << c.name;
        const ShapeContact& k = *found;
        EXPECT_NEAR(k.normal.length(), 1.0f, 1e-5f) << c.name;
        bool boxes = std::holds_alternative<BoxShape>(c.a) && std::holds_alternative<BoxShape>(c.b);
        // Apart, the reference is the true separation. Overlapping, it still is when one shape's
        // core lies outside the other, because the gap is then core distance minus radius.
        // Overlapping boxes have no core and go to the deep branch.
        bool isExact = ref > 1e-6 || coreOutside(c.a, c.b) || (coreOutside(c.b, c.a) && !boxes);
        if (std::fabs(ref) < 1e-6) {
            // Grid scenes put many shapes face to face (or flush inside one another).
            ++touching;
            // Only an upper bound: two identical boxes have every edge on the other's surface,
            // giving a reference of 0 although they overlap deeply.
            EXPECT_LE(k.separation, 1e-5f) << c.name;
            continue;
        }
        if (isExact) {
            ++exact;
            EXPECT_NEAR(k.separation, ref, 1e-5) << c.name;
            expectOnSurface(c.a, k.point, 1e-4, c.name + " point on A");
            expectOnSurface(c.b, k.point - k.normal * k.separation, 1e-4, c.name + " matching point on B");
        } else {
            // A's core inside B. A box's point is then only on the plane of its face.
            ++deep;
            // The reference holds no penetration depth here, so only the sign is checked; the
            // shifts below test the size.
            EXPECT_LT(k.separation, 0.0f) << c.name;
            if (!std::holds_alternative<BoxShape>(c.a)) expectOnSurface(c.a, k.point, 1e-4, c.name + " deep point");
        }
        // Moving A by -separation along the normal just separates the two: the contact
        // gives a shortest way out (or in).
        Vec3 out = k.normal * (-k.separation);
        // The 2e-4 margin absorbs float rounding. With separation -0.2 A moves 0.2002 outward and
        // must be clear, then 0.1998 and must still overlap; with a positive separation the shift
        // closes the gap instead.
        EXPECT_FALSE(overlaps(moved(c.a, out + k.normal * 2e-4f), c.b)) << c.name;
        EXPECT_TRUE(overlaps(moved(c.a, out - k.normal * 2e-4f), c.b)) << c.name;
    }
    EXPECT_GT(exact, 1000);
    EXPECT_GT(deep, 100);
    EXPECT_GT(touching, 10);
}

TEST(ShapeContactTest, NonFiniteInputsGiveNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Shape good = SphereShape{{0, 0, 0}, 1};
    Shape bad = BoxShape{{0, nan, 0}, Quat::identity(), {1, 1, 1}};
    EXPECT_FALSE(contact(good, bad, 1.0f));
    EXPECT_FALSE(contact(bad, good, 1.0f));
    EXPECT_FALSE(contact(good, good, nan));
    EXPECT_FALSE(overlaps(good, bad));
    EXPECT_EQ(distance(bad, good), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(boundsOf(bad).isValid());
}

TEST(ClosestPointsTest, HelpersMatchBruteForce) {
    reference::ShapeFactory f(77u);
    for (int i = 0; i < 300; ++i) {
        BoxShape box = f.box(Scene::Free);
        Vec3 a = f.point(4, Scene::Free), b = f.point(4, Scene::Free), c = f.point(4, Scene::Free),
             d = f.point(4, Scene::Free);
        SegmentBoxClosestPoints sb = closestPointsSegmentBox(a, b, box);
        // The reference goes negative once the segment enters the box, where the helper reports 0.
        double ref = std::max(0.0, reference::gap({P3(a), P3(b), 0}, {}, box));
        EXPECT_NEAR(sb.distance, ref, 1e-5);
        EXPECT_NEAR(Vec3::distance(sb.onSegment, sb.onBox), sb.distance, 1e-5f);
        // When the segment meets the box the shared point may lie inside it, so the 1e9 tolerance
        // turns the surface check off.
        EXPECT_NEAR(reference::boxSignedDistance(box, P3(sb.onBox)), 0.0, ref > 0 ? 1e-5 : 1e9);
        EXPECT_NEAR(Vec3::distance(sb.onSegment, Vec3::lerpUnclamped(a, b, sb.s)), 0.0f, 1e-5f);

        SegmentPairClosestPoints ss = closestPointsSegmentSegment(a, b, c, d);
        double refSS = reference::gap({P3(a), P3(b), 0}, {}, CapsuleShape{c, d, 0});
        EXPECT_NEAR(ss.distance, refSS, 1e-5);
        EXPECT_NEAR(Vec3::distance(ss.onA, ss.onB), ss.distance, 1e-5f);

        Vec3 onBox = closestPointOnBox(c, box);
        EXPECT_NEAR(Vec3::distance(onBox, c), std::max(0.0, reference::boxSignedDistance(box, P3(c))), 1e-5);
        Vec3 onSeg = closestPointOnSegment(c, a, b);
        EXPECT_NEAR(Vec3::distance(onSeg, c), reference::segmentPointDistance(P3(a), P3(b), P3(c)), 1e-5);
    }
}

}  // namespace
}  // namespace qm
