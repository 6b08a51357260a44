// The physics world's queries, driven through scene objects: world shapes from poses,
// filters, ordering, hit records, exact normals, argument edge cases and freshness.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/log/log_capture.h"
#include "physics_test_scene.h"
#include "support/expect_near.h"

namespace qm {
namespace {

using test::namesOf;
using test::PhysicsScene;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using test::expectNear;

// --- world shapes ------------------------------------------------------------------------

TEST(PhysicsWorldShapes, BoxScaledPerAxisAndTurnedIn3D) {
    PhysicsScene s;
    Quat turn = Quat::euler(30.0f, 40.0f, 50.0f);
    // The parent is scaled but not turned, so the child's local turn is also its world turn and
    // can be compared directly below.
    GameObject& parent = s.object("P", {1, 2, 3}, Quat::identity(), {2, 1, 1});
    GameObject& go = s.object("B", {0.5f, 0, 0}, turn, {1, -3, 0.5f}, &parent.transform());
    auto& box = go.addComponent<BoxCollider>();
    box.setCenter({0.5f, 0, 1});
    box.setSize({1, 2, 4});

    // The shape is kept in a named local because std::get returns a reference into it; taken from
    // a temporary, that reference would dangle.
    const Shape world = box.worldShape();
    const auto& shape = std::get<BoxShape>(world);
    Vec3 scale{2, -3, 0.5f};  // lossy: parent x 2 times local
    // The object sits at (1, 2, 3) plus its local x of 0.5 doubled by the parent, which is (2, 2,
    // 3). The collider's own centre is scaled to (1, 0, 0.25 * 2) and then turned.
    expectNear(shape.center, Vec3{2, 2, 3} + turn * Vec3::scale(scale, {0.5f, 0, 1}));
    // Half the size is (0.5, 1, 2). Times the absolute scale (2, 3, 0.5) this gives (1, 3, 1), so
    // the negative y scale must not leave a negative extent.
    expectNear(shape.halfExtents, {1, 3, 1});
    // A quaternion and its negative describe the same turn, hence the absolute value.
    EXPECT_NEAR(std::fabs(Quat::dot(shape.rotation, turn)), 1.0f, 1e-6f);

    // The world uses that shape: a ray along the box's turned x axis meets its face at
    // half-extent x from the centre.
    Vec3 axis = turn * Vec3::right();
    RaycastHit hit;
    // The start lies 10 from the centre and the face 1 from it, which leaves 9.
    ASSERT_TRUE(s.physics.raycast(shape.center + axis * 10.0f, -axis, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    expectNear(hit.normal, axis, 1e-5f);
}

TEST(PhysicsWorldShapes, SphereRadiusTakesTheLargestAbsoluteScale) {
    PhysicsScene s;
    GameObject& go = s.object("S", {1, 0, 0}, Quat::euler(0, 0, 90), {1, -3, 2});
    auto& sphere = go.addComponent<SphereCollider>();
    sphere.setRadius(0.5f);
    sphere.setCenter({1, 0, 0});  // local x turned to world y
    const Shape world = sphere.worldShape();
    const auto& shape = std::get<SphereShape>(world);
    // The scale is (1, -3, 2), so the factor is 3 and the radius 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(shape.radius, 1.5f);
    expectNear(shape.center, {1, 1, 0});
    RaycastHit hit;
    // The centre is at y = 1 and the top of the ball at 2.5, so a ray from y = 10 travels 7.5.
    ASSERT_TRUE(s.physics.raycast({1, 10, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);
}

TEST(PhysicsWorldShapes, CapsuleRadiusFromCrossAxesHeightFromItsAxis) {
    struct Case {
        int direction;
        Vec3 axis;
        float radius;      // 0.5 scaled by the larger cross-axis scale
        float halfCore;    // height 4 scaled by the axis scale, halved, less the radius
    };
    // Scale (2, 3, 4): along x the cross axes are y, z -> radius 0.5*4 = 2, half core 4*2/2-2 = 2.
    const Case cases[] = {
        {0, Vec3::right(), 2.0f, 2.0f},
        {1, Vec3::up(), 2.0f, 4.0f},
        {2, Vec3::forward(), 1.5f, 6.5f},
    };
    // For direction 1 the cross axes are x and z, so the radius is 0.5 * 4 = 2 and the half core 4
    // * 3 / 2 - 2 = 4. For direction 2 they are x and y, giving 1.5 and 4 * 4 / 2 - 1.5 = 6.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        PhysicsScene s;
        GameObject& go = s.object("C", {0, 0, 0}, Quat::identity(), {2, 3, 4});
        auto& cap = go.addComponent<CapsuleCollider>();
        cap.setRadius(0.5f);
        cap.setHeight(4.0f);
        cap.setDirection(c.direction);
        const Shape world = cap.worldShape();
        const auto& shape = std::get<CapsuleShape>(world);
        EXPECT_FLOAT_EQ(shape.radius, c.radius);
        // The comparison is signed, so it also fixes the order of the ends: p1 lies on the
        // positive side of the axis.
        expectNear(shape.p1 - shape.p0, c.axis * (2.0f * c.halfCore));
        // Through the world: the tip along the axis lies at half core + radius.
        RaycastHit hit;
        ASSERT_TRUE(s.physics.raycast(c.axis * 20.0f, -c.axis, hit));
        EXPECT_NEAR(hit.distance, 20.0f - c.halfCore - c.radius, 1e-4f);
    }
    // A capsule shorter than its two caps is a ball.
    PhysicsScene s;
    // Half the height less the radius is 0.5 - 1, which is below zero. The core length must stop
    // at zero, so that both ends coincide exactly and do not cross over.
    auto& ball = s.capsule("Ball", {0, 0, 0}, 1.0f, 1.0f);
    const Shape world = ball.worldShape();
    const auto& shape = std::get<CapsuleShape>(world);
    EXPECT_EQ(shape.p0, shape.p1);
}

// --- filters -------------------------------------------------------------------------------

enum class Query { Raycast, RaycastAll, SphereCastAll, CapsuleCastAll, CapsuleCast, CheckCapsule, OverlapSphere };
// The filter test runs only what is listed here, so a value added to Query must be added to this
// array as well.
const Query kAllQueries[] = {Query::Raycast,     Query::RaycastAll,   Query::SphereCastAll, Query::CapsuleCastAll,
                             Query::CapsuleCast, Query::CheckCapsule, Query::OverlapSphere};

// Runs one query aimed at a unit box at the origin; true when it finds anything.
bool finds(PhysicsWorld& physics, Query q, LayerMask mask, TriggerRule rule) {
    // x = 0.2 is inside the box's half width of 0.5, and the top face is 4.5 below the start, well
    // within the cast length of 10. Only the filters can therefore make a cast miss.
    Vec3 above{0.2f, 5, 0};
    RaycastHit hit;
    switch (q) {
        case Query::Raycast: return physics.raycast(above, Vec3::down(), hit, 10.0f, mask, rule);
        case Query::RaycastAll: return !physics.raycastAll(above, Vec3::down(), 10.0f, mask, rule).empty();
        case Query::SphereCastAll: return !physics.sphereCastAll(above, 0.3f, Vec3::down(), 10.0f, mask, rule).empty();
        case Query::CapsuleCastAll:
            return !physics.capsuleCastAll(above, above + Vec3::up(), 0.3f, Vec3::down(), 10.0f, mask, rule).empty();
        case Query::CapsuleCast:
            return physics.capsuleCast(above, above + Vec3::up(), 0.3f, Vec3::down(), 10.0f, mask, rule);
        case Query::CheckCapsule: return physics.checkCapsule({0, -1, 0}, {0, 1, 0}, 0.3f, mask, rule);
        // The sphere's centre is outside the box, but it reaches in to x = 0.4, past the face at
        // 0.5.
        case Query::OverlapSphere: return !physics.overlapSphere({0.6f, 0, 0}, 0.2f, mask, rule).empty();
    }
    return false;
}

TEST(PhysicsWorldFilters, LayerMasksAndTriggerRulesForEveryQuery) {
    struct Case {
        const char* what;
        int layer;
        bool trigger;
        bool hitTriggersSetting;
        // A function and not a plain mask, because the default layers are asked of a PhysicsWorld
        // and each case builds its own only later.
        std::function<LayerMask(PhysicsWorld&)> mask;
        TriggerRule rule;
        bool found;
    };
    auto all = [](PhysicsWorld&) { return LayerMask::all(); };
    auto byDefault = [](PhysicsWorld& p) { return p.defaultRaycastLayers(); };
    const Case cases[] = {
        {"plain", 0, false, false, all, TriggerRule::UseGlobal, true},
        {"own layer in mask", 9, false, false, [](PhysicsWorld&) { return LayerMask::only(9); },
         TriggerRule::UseGlobal, true},
        {"own layer not in mask", 9, false, false, [](PhysicsWorld&) { return LayerMask::all().without(9); },
         TriggerRule::UseGlobal, false},
        {"empty mask", 0, false, false, [](PhysicsWorld&) { return LayerMask::none(); }, TriggerRule::UseGlobal,
         false},
        {"player layer, default mask", 31, false, false, byDefault, TriggerRule::UseGlobal, true},
        {"Ignore Raycast, default mask", 2, false, false, byDefault, TriggerRule::UseGlobal, false},
        {"Ignore Raycast, all layers", 2, false, false, all, TriggerRule::UseGlobal, true},
        {"trigger, project says no", 0, true, false, all, TriggerRule::UseGlobal, false},
        {"trigger, project says yes", 0, true, true, all, TriggerRule::UseGlobal, true},
        {"trigger, ignore", 0, true, true, all, TriggerRule::Ignore, false},
        {"trigger, collide", 0, true, false, all, TriggerRule::Collide, true},
        {"solid, ignore rule", 0, false, false, all, TriggerRule::Ignore, true},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        // The setting matters only under UseGlobal. The rows for Ignore and Collide set it the
        // opposite way, so a query that wrongly followed the project would fail them.
        s.world->project().queriesHitTriggers = c.hitTriggersSetting;
        auto& box = s.box("Target", {0, 0, 0});
        box.isTrigger = c.trigger;
        box.gameObject().setLayer(c.layer);
        // Each case runs all seven queries on the same target, so a filter applied in one query
        // but forgotten in another shows up under that query's number.
        for (Query q : kAllQueries) {
            SCOPED_TRACE(std::string(c.what) + ", query " + std::to_string(int(q)));
            EXPECT_EQ(finds(s.physics, q, c.mask(s.physics), c.rule), c.found);
        }
    }
}

TEST(PhysicsWorldFilters, DefaultRaycastLayersFollowTheLayerNames) {
    PhysicsScene s;
    int ignore = s.world->project().layerFromName("Ignore Raycast");
    // Other tests here write layer 2 as a plain number when they want a collider outside the
    // default mask. If this index changes, they must change with it.
    ASSERT_EQ(ignore, 2);
    EXPECT_EQ(s.physics.defaultRaycastLayers(), LayerMask::all().without(ignore));
    // The default trigger rule of the project is "queries do not hit triggers".
    EXPECT_FALSE(s.world->project().queriesHitTriggers);
}

// --- ordering and hit records -----------------------------------------------------------------

TEST(PhysicsWorldOrder, AllQueriesReturnCollidersInCreationOrder) {
    PhysicsScene s;
    // Created far-to-near and shuffled, so neither distance nor position gives the order.
    const float heights[] = {-6, -1, -4, -2, -5, -3};
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    // Each box is 0.5 tall, so its top lies 0.25 above the listed height. From y = 5 the ray meets
    // A at 10.75 and B at 5.75, although A was created first.
    for (int i = 0; i < 6; ++i) s.box(names[i], {0, heights[i], 0}, {2, 0.5f, 2});
    // Leaving and re-entering the world keeps a collider's place.
    auto* c = s.world->find("C")->getComponent<BoxCollider>();
    c->setEnabled(false);
    c->setEnabled(true);
    const std::vector<std::string> expected{"A", "B", "C", "D", "E", "F"};

    auto rays = s.physics.raycastAll({0, 5, 0}, Vec3::down(), 20.0f);
    EXPECT_EQ(namesOf(rays), expected);
    EXPECT_NEAR(rays[0].distance, 5 + 6 - 0.25f, 1e-5f);
    EXPECT_NEAR(rays[1].distance, 5 + 1 - 0.25f, 1e-5f);
    EXPECT_EQ(namesOf(s.physics.sphereCastAll({0, 5, 0}, 0.5f, Vec3::down(), 20.0f, LayerMask::all())), expected);
    EXPECT_EQ(namesOf(s.physics.capsuleCastAll({0, 5, 0}, {0, 6, 0}, 0.5f, Vec3::down(), 20.0f, LayerMask::all())),
              expected);
    // The sphere spans y from -6.5 to -0.5. The lowest box has its top at -5.75 and the highest
    // its bottom at -1.25, so all six overlap.
    EXPECT_EQ(namesOf(s.physics.overlapSphere({0, -3.5f, 0}, 3.0f, LayerMask::all())), expected);

    RaycastHit nearest;
    // The single raycast picks by distance and not by creation order: B is second in the list but
    // nearest to the start.
    ASSERT_TRUE(s.physics.raycast({0, 5, 0}, Vec3::down(), nearest, 20.0f));
    EXPECT_EQ(nearest.collider->gameObject().name(), "B");
    EXPECT_NEAR(nearest.distance, 5.75f, 1e-5f);
}

TEST(PhysicsWorldHits, TransformIsTheBodysObjectWhenTheColliderBelongsToOne) {
    PhysicsScene s;
    Rigidbody& body = s.body("Body", {0, 0, 0});
    // An object without a body stands between the body and the collider, so looking at the direct
    // parent alone would not find the body.
    GameObject& mid = s.object("Mid", {0, 0, 0}, Quat::identity(), Vec3::one(), &body.transform());
    auto& owned = s.box("Owned", {0, -2, 0}, Vec3::one(), Quat::identity(), &mid.transform());
    auto& loose = s.box("Loose", {0, -5, 0});

    auto hits = s.physics.raycastAll({0, 5, 0}, Vec3::down(), 20.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &owned);
    EXPECT_EQ(hits[0].transform, &body.transform());
    EXPECT_EQ(owned.attachedRigidbody(), &body);
    EXPECT_EQ(hits[1].collider, &loose);
    EXPECT_EQ(hits[1].transform, &loose.transform());

    // A body added later takes over its colliders' hits; removing it gives them back.
    Rigidbody& late = loose.gameObject().addComponent<Rigidbody>();
    // Index 1 is the loose box in each of these casts, since the results come in creation order
    // and it was created after the owned one.
    EXPECT_EQ(s.physics.raycastAll({0, 5, 0}, Vec3::down(), 20.0f)[1].transform, &late.transform());
    s.world->destroy(late);
    // The frame is stepped before the last check, so the test promises nothing about hits between
    // the destroy call and the end of the frame.
    test::stepFrames(*s.world, 1);
    EXPECT_EQ(s.physics.raycastAll({0, 5, 0}, Vec3::down(), 20.0f)[1].transform, &loose.transform());
}

TEST(PhysicsWorldHits, FaceNormalsAreExactAndCornerNormalsSlanted) {
    PhysicsScene s;
    s.box("Block", {0.3f, -0.7f, 0.1f}, {2, 1, 2});  // top at y = -0.2
    const Vec3 up{0, 1, 0};
    // The direction is slanted so that a normal taken from the cast direction would differ from
    // the face's normal.
    Vec3 slant = Vec3{0.3f, -1, 0.2f}.normalized();

    RaycastHit ray;
    ASSERT_TRUE(s.physics.raycast({0, 3, 0}, slant, ray));
    // The comparison is exact: on a face the normal has to be the axis itself, with no rounding
    // left from a distance or a normalisation.
    EXPECT_EQ(ray.normal, up);
    EXPECT_NEAR(ray.point.y, -0.2f, 1e-6f);
    auto spheres = s.physics.sphereCastAll({0, 3, 0}, 0.25f, slant, 10.0f, LayerMask::all());
    ASSERT_EQ(spheres.size(), 1u);
    EXPECT_EQ(spheres[0].normal, up);
    // The ball's centre stops 0.25 above the top at y = -0.2, so it falls 2.95. Dividing by the
    // downward part of the unit direction, about 0.941, gives the path length, about 3.136.
    EXPECT_NEAR(spheres[0].distance, (3.0f - 0.25f + 0.2f) / -slant.y, 1e-5f);
    auto capsules = s.physics.capsuleCastAll({0, 3, 0}, {0.4f, 3.5f, 0}, 0.25f, slant, 10.0f, LayerMask::all());
    ASSERT_EQ(capsules.size(), 1u);
    EXPECT_EQ(capsules[0].normal, up);
    // The lower end of the capsule arrives first and starts where the sphere did, so the distance
    // is the same.
    EXPECT_NEAR(capsules[0].distance, (3.0f - 0.25f + 0.2f) / -slant.y, 1e-5f);

    // A ball dropped past the corner (1.3, -0.2, 1.1) meets it on its rounded side.
    Vec3 start{1.5f, 2, 1.25f};
    // The ball's centre passes the corner 0.2 away in x and 0.15 in z, which is 0.25 in all and
    // less than its radius of 0.5. It stops about 0.433 above the corner, so the normal is about
    // (0.4, 0.87, 0.3).
    auto corner = s.physics.sphereCastAll(start, 0.5f, Vec3::down(), 10.0f, LayerMask::all());
    ASSERT_EQ(corner.size(), 1u);
    expectNear(corner[0].point, {1.3f, -0.2f, 1.1f});
    Vec3 centre = start + Vec3::down() * corner[0].distance;
    EXPECT_NEAR((centre - corner[0].point).length(), 0.5f, 1e-5f);
    expectNear(corner[0].normal, (centre - corner[0].point).normalized());
    // A face normal would have zeros in x and z, so these two checks tell a corner contact from a
    // face contact.
    EXPECT_GT(corner[0].normal.x, 0.1f);
    EXPECT_GT(corner[0].normal.z, 0.1f);
}

TEST(PhysicsWorldHits, InitialOverlapAndRaysFromInside) {
    PhysicsScene s;
    s.box("Inside", {0, 0, 0}, {2, 2, 2});
    s.box("Below", {0, -4, 0});
    // The direction follows no axis, so its reverse cannot be mistaken for a face normal in the
    // check below.
    Vec3 dir = Vec3{1, -2, 0}.normalized();

    auto spheres = s.physics.sphereCastAll({0.5f, 0.5f, 0}, 0.3f, dir, 10.0f, LayerMask::all());
    ASSERT_FALSE(spheres.empty());
    // The overlapped box was created first, so it must lead the list.
    EXPECT_EQ(spheres[0].collider->gameObject().name(), "Inside");
    EXPECT_EQ(spheres[0].distance, 0.0f);
    EXPECT_EQ(spheres[0].normal, -dir);
    // Touching at the start counts as overlapping.
    auto touching = s.physics.capsuleCastAll({0, 1.5f, 0}, {0, 3, 0}, 0.5f, Vec3::right(), 5.0f, LayerMask::all());
    // The lower end at y = 1.5 less the radius 0.5 is exactly 1, the top of the box. These values
    // are exact in floats, so the shapes touch without any depth. The ASSERT also guards the
    // indexing that follows.
    ASSERT_EQ(namesOf(touching), std::vector<std::string>{"Inside"});
    EXPECT_EQ(touching[0].distance, 0.0f);
    EXPECT_EQ(touching[0].normal, Vec3::left());

    // A ray from inside the first box passes it by and meets the one below.
    auto rays = s.physics.raycastAll({0, 0, 0}, Vec3::down(), 10.0f);
    EXPECT_EQ(namesOf(rays), std::vector<std::string>{"Below"});
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast({0, 0, 0}, Vec3::down(), hit, 10.0f));
    // The lower box is centred at y = -4 and its top is at -3.5. A hit on the inner side of the
    // first box would have given 1.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-6f);
}

// --- arguments -------------------------------------------------------------------------------

// Every query with one argument replaced; returns the number of things found.
using Runner = std::function<std::size_t(PhysicsWorld&, Vec3 origin, Vec3 dir, float radius, float distance)>;
// The tests below choose by the start of these names: "ray" marks queries without a radius,
// "check" and "overlap" those without direction and distance. A renamed or new entry must keep to
// that.
const std::pair<const char*, Runner> kRunners[] = {
    {"raycast",
     [](PhysicsWorld& p, Vec3 o, Vec3 d, float, float m) {
         RaycastHit h;
         // The bool becomes 0 or 1. The scenes that use these runners hold one box, so every query
         // gives 1 when it finds it and the tests need no special case.
         return std::size_t(p.raycast(o, d, h, m));
     }},
    {"raycastAll", [](PhysicsWorld& p, Vec3 o, Vec3 d, float, float m) { return p.raycastAll(o, d, m).size(); }},
    {"sphereCastAll",
     [](PhysicsWorld& p, Vec3 o, Vec3 d, float r, float m) {
         return p.sphereCastAll(o, r, d, m, LayerMask::all()).size();
     }},
    {"capsuleCastAll",
     [](PhysicsWorld& p, Vec3 o, Vec3 d, float r, float m) {
         return p.capsuleCastAll(o, o + Vec3::up(), r, d, m, LayerMask::all()).size();
     }},
    {"capsuleCast",
     [](PhysicsWorld& p, Vec3 o, Vec3 d, float r, float m) {
         return std::size_t(p.capsuleCast(o, o + Vec3::up(), r, d, m, LayerMask::all()));
     }},
    // The overlap tests take no direction or distance: those arguments move the shape.
    {"checkCapsule",
     [](PhysicsWorld& p, Vec3 o, Vec3, float r, float) {
         // The core runs from the origin down to y = -5, inside the floor box whose top is at
         // -4.5.
         return std::size_t(p.checkCapsule(o, o + Vec3{0, -5, 0}, r, LayerMask::all()));
     }},
    {"overlapSphere",
     [](PhysicsWorld& p, Vec3 o, Vec3, float r, float) {
         return p.overlapSphere(o + Vec3{0, -5, 0}, r, LayerMask::all()).size();
     }},
};

TEST(PhysicsWorldArguments, DegenerateCastsHitNothingQuietly) {
    PhysicsScene s;
    s.box("Floor", {0, -5, 0}, {10, 1, 10});
    // One capture spans all the runs, so a single error logged by any of them fails the count at
    // the end.
    LogCapture log;
    for (const auto& [name, run] : kRunners) {
        SCOPED_TRACE(name);
        // Each runner must first find the floor with sound arguments. Only then do the zeros below
        // say something about the argument that was replaced.
        EXPECT_EQ(run(s.physics, {0, 0, 0}, Vec3::down(), 0.5f, 10.0f), 1u);
        EXPECT_EQ(run(s.physics, {0, 0, 0}, Vec3::down(), 0.5f, kInf), 1u) << "an unbounded cast is fine";
        // The overlap runners ignore direction and distance, so they would still find the floor in
        // the checks that follow.
        if (std::string(name).rfind("check", 0) == 0 || std::string(name).rfind("overlap", 0) == 0) continue;
        EXPECT_EQ(run(s.physics, {0, 0, 0}, Vec3::zero(), 0.5f, 10.0f), 0u);
        EXPECT_EQ(run(s.physics, {0, 0, 0}, Vec3::down(), 0.5f, 0.0f), 0u);
        EXPECT_EQ(run(s.physics, {0, 0, 0}, Vec3::down(), 0.5f, -3.0f), 0u);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST(PhysicsWorldArguments, NonFiniteArgumentsLogAnErrorAndHitNothing) {
    PhysicsScene s;
    s.box("Floor", {0, -5, 0}, {10, 1, 10});
    // affectsOverlaps is false where the bad value is a direction or a distance, which the overlap
    // runners drop. An infinite distance has no row, since it is a valid unbounded cast.
    struct Bad {
        const char* what;
        Vec3 origin, dir;
        float radius, distance;
        bool affectsOverlaps;
    };
    const Bad bads[] = {
        {"NaN origin", {kNaN, 0, 0}, Vec3::down(), 0.5f, 10.0f, true},
        {"infinite origin", {0, -kInf, 0}, Vec3::down(), 0.5f, 10.0f, true},
        {"NaN direction", Vec3::zero(), {0, kNaN, 0}, 0.5f, 10.0f, false},
        {"infinite direction", Vec3::zero(), {0, -kInf, 0}, 0.5f, 10.0f, false},
        {"NaN radius", Vec3::zero(), Vec3::down(), kNaN, 10.0f, true},
        {"infinite radius", Vec3::zero(), Vec3::down(), kInf, 10.0f, true},
        {"NaN distance", Vec3::zero(), Vec3::down(), 0.5f, kNaN, false},
    };
    for (const auto& [name, run] : kRunners) {
        // The ray runners drop the radius, so with a bad one they would hit the floor and log
        // nothing.
        bool takesRadius = std::string(name).rfind("ray", 0) != 0;
        bool isOverlap = std::string(name).rfind("check", 0) == 0 || std::string(name).rfind("overlap", 0) == 0;
        for (const Bad& b : bads) {
            bool radiusOnly = std::string(b.what).find("radius") != std::string::npos;
            if (radiusOnly && !takesRadius) continue;
            if (isOverlap && !b.affectsOverlaps) continue;
            SCOPED_TRACE(std::string(name) + ": " + b.what);
            // A new capture for each pair keeps the count to one call.
            LogCapture log;
            EXPECT_EQ(run(s.physics, b.origin, b.dir, b.radius, b.distance), 0u);
            // Exactly one error is expected, even where a bad origin spoils both ends of a
            // capsule.
            EXPECT_EQ(log.count(LogLevel::Error), 1);
        }
    }
}

// --- freshness -------------------------------------------------------------------------------

// Moves objects inside a physics step, then queries in the same step.
class MoveThenQuery : public Component {
    QM_COMPONENT(MoveThenQuery)

public:
    std::function<void()> move;
    std::function<void()> query;
    void physicsStep() override {
        // Calling an empty std::function throws, so either hook may be left unset. The move runs
        // first, because the query must see its effect within the same step.
        if (move) move();
        if (query) query();
    }
};

TEST(PhysicsWorldFreshness, QueriesSeeMovesMadeEarlierInTheSameStep) {
    PhysicsScene s;
    GameObject& parent = s.object("Parent", {0, 0, 0});
    auto& child = s.box("Child", {0, 0, 0}, Vec3::one(), Quat::identity(), &parent.transform());
    // Starts at x = 10, off the ray, so its name can appear in the result only if the query uses
    // the pose set earlier in the step.
    auto& plain = s.box("Plain", {10, 0, 0});
    test::stepFrames(*s.world, 1);  // settle the bounds

    auto& probe = s.object("Probe", {0, 0, 0}).addComponent<MoveThenQuery>();
    std::vector<std::string> seen;
    // The callbacks capture locals of the test by reference, so frames may be stepped only while
    // those locals are in scope.
    probe.move = [&] {
        parent.transform().setPosition({0, -20, 0});
        plain.transform().setPosition({0, -10, 0});
    };
    probe.query = [&] { seen = namesOf(s.physics.raycastAll({0, 5, 0}, Vec3::down(), 100.0f)); };
    test::stepFrames(*s.world, 1);
    // The names come in creation order. By distance the two would be the other way round, with
    // Plain at y = -10 and Child at -20.
    EXPECT_EQ(seen, (std::vector<std::string>{"Child", "Plain"}));
    (void)child;
}

TEST(PhysicsWorldFreshness, ShapeEnableActiveAndLayerChangesTakeEffectAtOnce) {
    // The target is the box itself and the holder its parent. Changes made on the holder check
    // that the state and scale of an ancestor reach the collider.
    struct Change {
        const char* what;
        std::function<void(GameObject& target, GameObject& holder)> apply;
        std::function<void(GameObject& target, GameObject& holder)> undo;
    };
    const Change changes[] = {
        {"collider disabled", [](GameObject& t, GameObject&) { t.getComponent<BoxCollider>()->setEnabled(false); },
         [](GameObject& t, GameObject&) { t.getComponent<BoxCollider>()->setEnabled(true); }},
        {"object deactivated", [](GameObject& t, GameObject&) { t.setActive(false); },
         [](GameObject& t, GameObject&) { t.setActive(true); }},
        {"parent deactivated", [](GameObject&, GameObject& h) { h.setActive(false); },
         [](GameObject&, GameObject& h) { h.setActive(true); }},
        {"layer left the mask", [](GameObject& t, GameObject&) { t.setLayer(2); },
         [](GameObject& t, GameObject&) { t.setLayer(0); }},
        {"shrunk out of reach", [](GameObject& t, GameObject&) { t.getComponent<BoxCollider>()->setSize({0.1f, 1, 1}); },
         [](GameObject& t, GameObject&) { t.getComponent<BoxCollider>()->setSize(Vec3::one()); }},
        {"parent scaled away", [](GameObject&, GameObject& h) { h.transform().setLocalScale({0.1f, 1, 1}); },
         [](GameObject&, GameObject& h) { h.transform().setLocalScale(Vec3::one()); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        GameObject& holder = s.object("Holder", {0, 0, 0});
        GameObject& target = s.box("Target", {0, 0, 0}, Vec3::one(), Quat::identity(), &holder.transform()).gameObject();
        // The default mask leaves out layer 2, which is what makes the layer change hide the
        // target.
        LayerMask mask = s.physics.defaultRaycastLayers();
        // Adds one ray and one overlap: 2 means both find the target and 0 that neither does. Both
        // aim at x = 0.3, inside the full half width of 0.5 but clear of the shrunk 0.05, even for
        // the overlap sphere, which reaches in to 0.2.
        auto count = [&] {
            return s.physics.raycastAll({0.3f, 5, 0}, Vec3::down(), 10.0f, mask).size() +
                   s.physics.overlapSphere({0.3f, 0, 0}, 0.1f, mask).size();
        };
        ASSERT_EQ(count(), 2u);
        c.apply(target, holder);
        // Checked before any frame has run, so the change must act at once; the check after the
        // step shows that the frame does not bring the old state back.
        EXPECT_EQ(count(), 0u);
        test::stepFrames(*s.world, 1);
        EXPECT_EQ(count(), 0u);
        c.undo(target, holder);
        // The undo is also seen without stepping a frame.
        EXPECT_EQ(count(), 2u);
    }
}

// The world remembers recent casts and answers the same cast again from memory while
// nothing it could meet has changed. A cast repeated after each kind of change must answer
// exactly what a cast never asked before answers (the same cast with its direction scaled
// by a new power of two: the same unit direction, another cache key).
TEST(PhysicsWorldFreshness, RepeatedCastsAnswerLikeFreshOnesAfterEveryKindOfChange) {
    struct Change {
        const char* what;
        std::function<void(PhysicsScene&, BoxCollider& near, BoxCollider& far)> apply;
    };
    const Change changes[] = {
        {"nothing", [](PhysicsScene&, BoxCollider&, BoxCollider&) {}},
        {"moved into the path", [](PhysicsScene&, BoxCollider&, BoxCollider& f) { f.transform().setPosition({0, -2, 0}); }},
        {"moved out of the path", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.transform().setPosition({9, 0, 0}); }},
        {"moved a hair", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.transform().setPosition({0.001f, 0, 0}); }},
        {"resized", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.setSize({1, 3, 1}); }},
        {"turned", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.transform().setRotation(Quat::euler(0, 0, 30)); }},
        {"layer changed", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.gameObject().setLayer(2); }},
        {"made a trigger", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.isTrigger = true; }},
        {"disabled", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.setEnabled(false); }},
        {"given a body", [](PhysicsScene&, BoxCollider& n, BoxCollider&) { n.gameObject().addComponent<Rigidbody>(); }},
        {"replaced far away", [](PhysicsScene& s, BoxCollider& n, BoxCollider&) {
             n.setEnabled(false);  // its slot goes to the next collider
             s.box("Elsewhere", {40, 40, 0});
         }},
        {"replaced in the path", [](PhysicsScene& s, BoxCollider& n, BoxCollider&) {
             n.setEnabled(false);
             s.box("Instead", {0, -1, 0});
         }},
    };
    // With Collide beside UseGlobal, a box made a trigger vanishes under one rule and stays under
    // the other, so an answer kept for one rule cannot pass for both.
    const TriggerRule rules[] = {TriggerRule::UseGlobal, TriggerRule::Collide};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        auto& near = s.box("Near", {0, 0, 0});
        // The casts stay between x = -0.5 and 0.6, so this box at x = 6 is in no result until a
        // change moves it into the path.
        auto& far = s.box("Far", {6, -2, 0});
        // The floor lies under every path, so a cast still has something to hit once the near box
        // is gone.
        s.box("Floor", {0, -4, 0}, {20, 1, 1});
        float scale = 1.0f;
        // Every cast kind down through the boxes, with two masks and both trigger rules.
        auto castAll = [&](bool fresh) {
            std::vector<std::string> out;
            // Repeated casts use length 1 each time. Fresh ones double the length on every call,
            // so they use 2 before the frame and 4 after it, and neither was asked before.
            const float k = fresh ? (scale *= 2.0f) : 1.0f;
            const Vec3 down = Vec3::down() * k;
            for (LayerMask mask : {LayerMask::all(), s.physics.defaultRaycastLayers()})
                for (TriggerRule rule : rules) {
                    RaycastHit hit;
                    bool any = s.physics.raycast({0, 5, 0}, down, hit, 20.0f, mask, rule);
                    // The distance is part of the text, so a right name with an old distance also
                    // fails. std::to_string keeps six decimals, which sets how fine the comparison
                    // is.
                    out.push_back(any ? hit.collider->gameObject().name() + " " + std::to_string(hit.distance) : "-");
                    for (const auto& h : s.physics.sphereCastAll({0.2f, 5, 0}, 0.4f, down, 20.0f, mask, rule))
                        out.push_back(h.collider->gameObject().name() + " " + std::to_string(h.distance));
                    for (const auto& h : s.physics.capsuleCastAll({0, 5, 0}, {0, 6, 0}, 0.5f, down, 20.0f, mask, rule))
                        out.push_back(h.collider->gameObject().name() + " " + std::to_string(h.normal.y));
                    out.push_back(s.physics.capsuleCast({0, 5, 0}, {0, 6, 0}, 0.5f, down, 20.0f, mask, rule) ? "y" : "n");
                }
            return out;
        };
        // This result is dropped on purpose: the call is there so that the world has these casts
        // in memory before the change.
        castAll(false);
        c.apply(s, near, far);
        EXPECT_EQ(castAll(false), castAll(true));
        // A frame may update what the world keeps about its colliders, so repeated and fresh casts
        // are compared again after it.
        test::stepFrames(*s.world, 1);
        EXPECT_EQ(castAll(false), castAll(true)) << "after a frame";
    }
}

// A remembered cast serves every mask. A collider on a layer the asking mask leaves out
// may go and its slot go to a new collider elsewhere: the remembered hit must not be
// passed off as the newcomer's.
TEST(PhysicsWorldFreshness, ARememberedHitIsNotHandedToTheColliderThatTookItsSlot) {
    PhysicsScene s;
    auto& hidden = s.box("Hidden", {0, 0, 0});
    hidden.gameObject().setLayer(2);  // "Ignore Raycast": outside the default mask
    s.box("Floor", {0, -4, 0}, {20, 1, 1});
    // The two masks ask for the same ray, so the second query can meet what was remembered for the
    // first.
    const LayerMask everything = LayerMask::all(), usual = s.physics.defaultRaycastLayers();
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast({0, 5, 0}, Vec3::down(), hit, 20.0f, everything));
    EXPECT_EQ(hit.collider, &hidden);
    hidden.setEnabled(false);
    auto& newcomer = s.box("Newcomer", {30, 30, 0});
    ASSERT_TRUE(s.physics.raycast({0, 5, 0}, Vec3::down(), hit, 20.0f, usual));
    // The newcomer at (30, 30, 0) is nowhere near the ray, so it could be reported only through
    // the remembered hit. The floor is the one box the ray meets under this mask.
    EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
    EXPECT_NE(hit.collider, &newcomer);
}

TEST(PhysicsWorldFreshness, DestroyedCollidersAreGoneAfterTheFrame) {
    PhysicsScene s;
    auto& a = s.box("A", {0, 0, 0});
    s.box("B", {0, -3, 0});
    EXPECT_EQ(s.physics.colliderCount(), 2u);
    s.world->destroy(a.gameObject());
    // Both checks come after a full frame, so the test does not say whether a destroyed collider
    // can still be hit before the frame ends.
    test::stepFrames(*s.world, 1);
    EXPECT_EQ(namesOf(s.physics.raycastAll({0, 5, 0}, Vec3::down(), 10.0f)), std::vector<std::string>{"B"});
    EXPECT_EQ(s.physics.colliderCount(), 1u);
}

// --- determinism -----------------------------------------------------------------------------

struct Seen {
    // A name and not a pointer, because each run builds its own world and the colliders of two
    // runs have different addresses.
    std::string name;
    float distance;
    Vec3 point, normal;
};

// The scene dies on return, so the results are copied out as plain values. Everything follows from
// the seed, which makes two calls comparable hit by hit.
std::vector<Seen> castEverything(unsigned seed) {
    PhysicsScene s;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 60; ++i) {
        Vec3 at{u(rng) * 8, u(rng) * 8, u(rng) * 2};
        int kind = i % 3;
        std::string name = "o" + std::to_string(i);
        if (kind == 0) s.box(name, at, {1 + u(rng), 1 + u(rng), 1 + u(rng)}, Quat::euler(u(rng) * 90, u(rng) * 90, u(rng) * 90));
        if (kind == 1) s.sphere(name, at, 0.6f + 0.4f * u(rng));
        // The radius lies between 0.2 and 0.6 and the height between 1 and 3, so a few capsules
        // may be shorter than their two caps.
        if (kind == 2) s.capsule(name, at, 0.4f + 0.2f * u(rng), 2.0f + u(rng));
    }
    std::vector<Seen> out;
    auto keep = [&](const std::vector<RaycastHit>& hits) {
        for (const auto& h : hits) out.push_back({h.collider->gameObject().name(), h.distance, h.point, h.normal});
    };
    for (int i = 0; i < 40; ++i) {
        Vec3 o{u(rng) * 8, u(rng) * 8, u(rng) * 2};
        Vec3 d = Vec3{u(rng), u(rng), 0.2f * u(rng)}.normalized();
        // A zero direction hits nothing, so it is replaced to keep the cast useful.
        if (d == Vec3::zero()) d = Vec3::down();
        keep(s.physics.raycastAll(o, d, 12.0f));
        keep(s.physics.sphereCastAll(o, 0.4f, d, 12.0f, LayerMask::all()));
        keep(s.physics.capsuleCastAll(o, o + Vec3::up(), 0.4f, d, 12.0f, LayerMask::all()));
    }
    return out;
}

TEST(PhysicsWorldDeterminism, TheSameSceneGivesIdenticalHits) {
    auto first = castEverything(11);
    auto second = castEverything(11);
    // An ASSERT, because the loop below indexes both lists by the length of the first.
    ASSERT_EQ(first.size(), second.size());
    // Two empty lists would also be equal, so a fair number of hits is required.
    ASSERT_GT(first.size(), 50u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].name, second[i].name);
        // Exact comparison, because the same scene has to give the same bits; a tolerance would
        // hide a result that depends on the order of work or on memory addresses.
        EXPECT_EQ(first[i].distance, second[i].distance);
        EXPECT_EQ(first[i].point, second[i].point);
        EXPECT_EQ(first[i].normal, second[i].normal);
    }
}

}  // namespace
}  // namespace qm
