// Trigger events and contact reports of the physics world, through World::runFrame with
// components that record their callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/physics/collision.h"
#include "physics_test_scene.h"

namespace qm {
namespace {

using test::PhysicsScene;

// Writes "<object>: <event> <other object>" lines into a shared journal and keeps the
// last contact report.
class Recorder : public Component {
    QM_COMPONENT(Recorder)

public:
    // Borrowed, and used by note without a null check, so it must be set before the first
    // callback; EventScene::record does that. It points into the scene, so a scene must stay where
    // it was built while its recorders live.
    std::vector<std::string>* journal = nullptr;
    // Each report replaces it, exits included, so read it right after the step of interest.
    Collision last;
    int reports = 0;

    void onTriggerEnter(Collider& other) override { note("trigger enter", other); }
    void onTriggerStay(Collider& other) override { note("trigger stay", other); }
    void onTriggerExit(Collider& other) override { note("trigger exit", other); }
    void onCollisionEnter(const Collision& c) override { report("contact enter", c); }
    void onCollisionStay(const Collision& c) override { report("contact stay", c); }
    void onCollisionExit(const Collision& c) override { report("contact exit", c); }

private:
    // The line begins with the object this recorder sits on, which for a body need not be the one
    // with the collider, and ends with the other collider's object.
    void note(const char* what, Collider& other) {
        journal->push_back(gameObject().name() + ": " + what + " " + other.gameObject().name());
    }
    void report(const char* what, const Collision& c) {
        note(what, *c.collider);
        last = c;
        ++reports;
    }
};

// Moves a body to a queued list of positions, one per physics step, with movePosition.
class Mover : public Component {
    QM_COMPONENT(Mover)

public:
    std::vector<Vec3> path;
    std::size_t next = 0;
    // Takes one waypoint per call; once the path is used up no more moves are asked for and the
    // body stays put. The object must carry a Rigidbody.
    void physicsStep() override {
        if (next < path.size()) getComponent<Rigidbody>()->movePosition(path[next++]);
    }
};

struct EventScene : PhysicsScene {
    std::vector<std::string> journal;

    Recorder& record(GameObject& go) {
        auto& r = go.addComponent<Recorder>();
        r.journal = &journal;
        return r;
    }
    // Clears first, so the lines returned are those of this single frame, in the order the
    // callbacks ran. The journal keeps them too until the next step.
    std::vector<std::string> step() {
        journal.clear();
        test::stepFrames(*world, 1);
        return journal;
    }
};

using Lines = std::vector<std::string>;

// --- triggers ----------------------------------------------------------------------------

// A body with a ball collider on a child object, and a trigger box it passes through.
struct TriggerPass : EventScene {
    // Initialisers run in declaration order, and ball and mover use carrier, so carrier has to
    // come before them. The references are to objects in the scene's world.
    Rigidbody& carrier = body("Body", {-5, 0, 0});
    SphereCollider& ball = sphere("Ball", {0, 0, 0}, 0.5f, &carrier.transform());
    BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    Mover& mover = carrier.gameObject().addComponent<Mover>();

    TriggerPass() {
        zone.isTrigger = true;
        record(carrier.gameObject());
        record(ball.gameObject());
        record(zone.gameObject());
        // The zone spans -1 to 1 and the ball's radius is 0.5, so they meet while |x| is at most
        // 1.5: the five steps give outside, enter, stay, exit, outside.
        mover.path = {{-3, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    }
};

TEST(PhysicsEvents, TriggerEnterStayExitReachBothSidesAndTheBodysObject) {
    TriggerPass s;
    EXPECT_EQ(s.step(), Lines{});
    // Body has no collider of its own, yet it hears the events of its child Ball. Zone is told of
    // Ball, the collider, and not of the body.
    EXPECT_EQ(s.step(), (Lines{"Ball: trigger enter Zone", "Body: trigger enter Zone", "Zone: trigger enter Ball"}));
    EXPECT_EQ(s.step(), (Lines{"Ball: trigger stay Zone", "Body: trigger stay Zone", "Zone: trigger stay Ball"}));
    EXPECT_EQ(s.step(), (Lines{"Ball: trigger exit Zone", "Body: trigger exit Zone", "Zone: trigger exit Ball"}));
    EXPECT_EQ(s.step(), Lines{});
}

TEST(PhysicsEvents, TriggersNeedARigidBodyOnOneSide) {
    EventScene s;
    auto& zone = s.box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.isTrigger = true;
    auto& rock = s.sphere("Rock", {0, 0, 0}, 0.5f);
    s.record(zone.gameObject());
    s.record(rock.gameObject());
    EXPECT_EQ(s.step(), Lines{});
    // Two triggers meet too, once one belongs to a body.
    rock.isTrigger = true;
    rock.gameObject().addComponent<Rigidbody>();
    // Rock holds both the collider and the body, and is told once, not twice.
    EXPECT_EQ(s.step(), (Lines{"Rock: trigger enter Zone", "Zone: trigger enter Rock"}));
}

TEST(PhysicsEvents, LeavingTheWorldDropsPairsWithoutExitAndReturningEntersAgain) {
    // leave takes one side out of the world between steps; back restores it with the ball still at
    // the zone's centre.
    struct Leave {
        const char* what;
        std::function<void(TriggerPass&)> leave;
        std::function<void(TriggerPass&)> back;
    };
    const Leave ways[] = {
        {"trigger disabled", [](TriggerPass& s) { s.zone.setEnabled(false); },
         [](TriggerPass& s) { s.zone.setEnabled(true); }},
        {"ball deactivated", [](TriggerPass& s) { s.ball.gameObject().setActive(false); },
         [](TriggerPass& s) { s.ball.gameObject().setActive(true); }},
        {"body object deactivated", [](TriggerPass& s) { s.carrier.gameObject().setActive(false); },
         [](TriggerPass& s) { s.carrier.gameObject().setActive(true); }},
    };
    for (const Leave& w : ways) {
        SCOPED_TRACE(w.what);
        TriggerPass s;
        s.mover.path = {{0, 0, 0}};
        s.step();
        ASSERT_EQ(s.step().size(), 3u);  // entered, then staying
        w.leave(s);
        for (const std::string& line : s.step()) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
        w.back(s);
        // An enter, not a stay: the pair was forgotten while one side was gone, although nothing
        // moved.
        EXPECT_EQ(s.step(), (Lines{"Ball: trigger enter Zone", "Body: trigger enter Zone", "Zone: trigger enter Ball"}));
    }
    // Destroyed: nothing more, not even an exit.
    TriggerPass s;
    s.mover.path = {{0, 0, 0}};
    s.step();
    s.step();
    s.world->destroy(s.zone.gameObject());
    s.step();  // the stage still sees it; destruction comes at the end of the frame
    EXPECT_EQ(s.step(), Lines{});
}

TEST(PhysicsEvents, IgnoredPairsGetNoEventsButQueriesStillHit) {
    TriggerPass s;
    s.mover.path = {{0, 0, 0}};
    // Set as (ball, zone), then queried and cleared as (zone, ball): the order of the pair must
    // not matter.
    s.physics.ignoreCollision(s.ball, s.zone);
    EXPECT_TRUE(s.physics.isIgnored(s.zone, s.ball));
    s.step();
    EXPECT_EQ(s.step(), Lines{});
    // Zone is a trigger, so the query asks for triggers explicitly with TriggerRule::Collide.
    auto hits = s.physics.raycastAll({0, 5, 0}, Vec3::down(), 10.0f, LayerMask::all(), TriggerRule::Collide);
    EXPECT_EQ(test::namesOf(hits), (std::vector<std::string>{"Ball", "Zone"}));
    s.physics.ignoreCollision(s.zone, s.ball, false);
    // They have overlapped all along, but no pair was kept while ignored, so the first event is an
    // enter.
    EXPECT_EQ(s.step(), (Lines{"Ball: trigger enter Zone", "Body: trigger enter Zone", "Zone: trigger enter Ball"}));
}

// A receiver that spawns colliders on every event must not disturb the dispatch.
class Spawner : public Component {
    QM_COMPONENT(Spawner)

public:
    int events = 0;
    void onTriggerEnter(Collider&) override { spawn(); }
    void onTriggerStay(Collider&) override { spawn(); }
    void spawn() {
        ++events;
        // Growing a vector invalidates references and iterators into it, so a dispatch that held
        // any into collider storage across a callback could break on this many additions.
        for (int i = 0; i < 64; ++i) {
            GameObject& spark = world().createObject("Spark");
            // Far from the zone and without bodies, so the sparks add no events of their own.
            spark.transform().setPosition({100.0f + float(i), 0, 0});
            spark.addComponent<SphereCollider>();
        }
    }
};

TEST(PhysicsEvents, CallbacksMayCreateCollidersWhileEventsAreSent) {
    TriggerPass s;
    s.mover.path = {{0, 0, 0}};
    auto& spawner = s.ball.gameObject().addComponent<Spawner>();
    EXPECT_EQ(s.step(), (Lines{"Ball: trigger enter Zone", "Body: trigger enter Zone", "Zone: trigger enter Ball"}));
    EXPECT_EQ(s.step(), (Lines{"Ball: trigger stay Zone", "Body: trigger stay Zone", "Zone: trigger stay Ball"}));
    EXPECT_EQ(spawner.events, 2);
}

// Takes the other collider's object out of the world when a trigger is entered, as a
// pickup does; optionally puts it straight back.
class Grabber : public Component {
    QM_COMPONENT(Grabber)

public:
    bool putBack = false;
    void onTriggerEnter(Collider& other) override {
        other.gameObject().setActive(false);
        if (putBack) other.gameObject().setActive(true);
    }
};

TEST(PhysicsEvents, ACallbackTakingTheOtherSideOutEndsThePairSilently) {
    for (bool putBack : {false, true}) {
        SCOPED_TRACE(putBack ? "put back at once" : "taken away");
        TriggerPass s;
        s.mover.path = {{0, 0, 0}};
        s.zone.gameObject().addComponent<Grabber>().putBack = putBack;
        // The body's side hears first; the zone's own enter takes the ball away.
        Lines first = s.step();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first.back(), "Zone: trigger enter Ball");
        // Taken away, the ball is silent for a step and the test itself brings it back; put back,
        // it misses no step, and still the next event must be an enter and not a stay.
        if (!putBack) {
            EXPECT_EQ(s.step(), Lines{});
            s.ball.gameObject().setActive(true);
        }
        // Either way the ball left the world, so the next overlap is a new enter.
        EXPECT_EQ(s.step(), (Lines{"Ball: trigger enter Zone", "Body: trigger enter Zone", "Zone: trigger enter Ball"}));
    }
}

TEST(PhysicsEvents, FlippingTheTriggerFlagEndsOneKindOfPairAndBeginsTheOther) {
    EventScene s;
    // The floor's top is at y = 0 and the crate's bottom at 0.4 - 0.5 = -0.1, so they overlap
    // throughout and only the flag changes.
    auto& floor = s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.isTrigger = true;
    Rigidbody& body = s.body("Crate", {0, 0.4f, 0});
    body.gameObject().addComponent<BoxCollider>();
    s.record(body.gameObject());
    EXPECT_EQ(s.step(), (Lines{"Crate: trigger enter Floor"}));
    floor.isTrigger = false;
    // Both colliders are still in the world, so unlike a disabled trigger this one does send its
    // exit, and before the new contact's enter.
    EXPECT_EQ(s.step(), (Lines{"Crate: trigger exit Floor", "Crate: contact enter Floor"}));
    EXPECT_EQ(s.step(), (Lines{"Crate: contact stay Floor"}));
}

// --- contacts ------------------------------------------------------------------------------

// A kinematic box above a static floor whose top is at y = 0.
struct Landing : EventScene {
    // crate, mover and onCrate are built on crateBody, and onFloor on floor, so the order of these
    // members matters.
    BoxCollider& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody& crateBody = body("Crate", {0, 2, 0});
    BoxCollider& crate = crateBody.gameObject().addComponent<BoxCollider>();
    Mover& mover = crateBody.gameObject().addComponent<Mover>();
    Recorder& onCrate = record(crateBody.gameObject());
    Recorder& onFloor = record(floor.gameObject());
};

void expectContactGeometry(const Collision& c, Vec3 normal, float separation) {
    // ASSERT leaves only this helper, not the calling test; it keeps the index below in range.
    ASSERT_EQ(c.contacts.size(), 1u);
    const ContactPoint& p = c.contacts[0];
    EXPECT_NEAR(p.normal.x, normal.x, 1e-5f);
    EXPECT_NEAR(p.normal.y, normal.y, 1e-5f);
    EXPECT_NEAR(p.normal.z, normal.z, 1e-5f);
    EXPECT_NEAR(p.separation, separation, 1e-5f);
}

TEST(PhysicsEvents, ContactsWithinTheOffsetOrPenetratingAreReportedFromEachSide) {
    Landing s;
    // Crate bottom at 0.5 + 0.02 (beyond the 0.01 offset), 0.005 (within), -0.1 (into the floor), then away.
    s.mover.path = {{0, 0.52f, 0}, {0, 0.505f, 0}, {0, 0.4f, 0}, {0, 3, 0}};
    EXPECT_EQ(s.step(), Lines{});
    // The gap is still +0.005: a contact begins before the surfaces meet, once inside the offset.
    EXPECT_EQ(s.step(), (Lines{"Crate: contact enter Floor", "Floor: contact enter Crate"}));

    // Seen from the crate: the normal points from the floor up to it; the point is on
    // the crate's bottom and point - normal * separation on the floor's top.
    const ContactPoint& up = s.onCrate.last.contacts.at(0);
    expectContactGeometry(s.onCrate.last, Vec3::up(), 0.005f);
    EXPECT_NEAR(up.point.y, 0.005f, 1e-5f);
    EXPECT_NEAR((up.point - up.normal * up.separation).y, 0.0f, 1e-5f);
    EXPECT_EQ(up.thisCollider, &s.crate);
    EXPECT_EQ(up.otherCollider, &s.floor);
    EXPECT_EQ(s.onCrate.last.collider, &s.floor);
    // Floor has no body, so rigidbody is null and transform falls back to the collider's; from the
    // other side the body's transform is reported.
    EXPECT_EQ(s.onCrate.last.rigidbody, nullptr);
    EXPECT_EQ(s.onCrate.last.transform, &s.floor.transform());
    // Seen from the floor: the other way round, and the crate's body is reported.
    const ContactPoint& down = s.onFloor.last.contacts.at(0);
    expectContactGeometry(s.onFloor.last, Vec3::down(), 0.005f);
    EXPECT_NEAR(down.point.y, 0.0f, 1e-5f);
    EXPECT_NEAR((down.point - down.normal * down.separation).y, 0.005f, 1e-5f);
    EXPECT_EQ(s.onFloor.last.rigidbody, &s.crateBody);
    EXPECT_EQ(s.onFloor.last.transform, &s.crateBody.transform());

    EXPECT_EQ(s.step(), (Lines{"Crate: contact stay Floor", "Floor: contact stay Crate"}));
    expectContactGeometry(s.onCrate.last, Vec3::up(), -0.1f);
    // Fetched again because the step assigned a new report to last; up and down must not be used
    // after that.
    const ContactPoint& deep = s.onCrate.last.contacts.at(0);
    EXPECT_NEAR(deep.point.y, -0.1f, 1e-5f);
    EXPECT_NEAR((deep.point - deep.normal * deep.separation).y, 0.0f, 1e-5f);

    EXPECT_EQ(s.step(), (Lines{"Crate: contact exit Floor", "Floor: contact exit Crate"}));
    EXPECT_EQ(s.step(), Lines{});
}

TEST(PhysicsEvents, NoContactsForTriggersIgnoredPairsOrBodylessPairs) {
    {
        Landing s;
        s.floor.isTrigger = true;
        s.mover.path = {{0, 0.4f, 0}};
        s.step();
        // Trigger lines are expected here, so only contact lines are ruled out.
        for (const std::string& line : s.step()) EXPECT_EQ(line.find("contact"), std::string::npos) << line;
    }
    {
        Landing s;
        s.physics.ignoreCollision(s.crate, s.floor);
        s.mover.path = {{0, 0.4f, 0}};
        s.step();
        EXPECT_EQ(s.step(), Lines{});
        RaycastHit hit;
        // At x = 3 the ray passes the crate, which reaches to 0.5, and can meet the floor alone.
        EXPECT_TRUE(s.physics.raycast({3, 5, 0}, Vec3::down(), hit));
        EXPECT_EQ(hit.collider, &s.floor);
    }
    {
        EventScene s;
        auto& a = s.box("A", {0, 0, 0});
        auto& b = s.box("B", {0, 0.5f, 0});
        s.record(a.gameObject());
        s.record(b.gameObject());
        s.step();
        EXPECT_EQ(s.step(), Lines{});
    }
}

TEST(PhysicsEvents, ANonKinematicBodyWarnsAndActsKinematic) {
    EventScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    LogCapture log;
    GameObject& go = s.object("Heavy", {0, 3, 0});
    Rigidbody* body = nullptr;
    {
        World::CreationBatch batch(*s.world);
        body = &go.addComponent<Rigidbody>();
        // Cleared inside the batch's scope, so the warning counted below has come by the time the
        // batch closes, before any step.
        body->isKinematic = false;
        go.addComponent<BoxCollider>();
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    s.record(go);
    auto& mover = go.addComponent<Mover>();
    // At y = 0.5 the bottom just rests on the floor's top: separation 0, which is within the
    // offset and so a contact.
    mover.path = {{0, 0.5f, 0}, {0, 0.5f, 0}};
    s.step();
    EXPECT_EQ(go.transform().position(), (Vec3{0, 0.5f, 0})) << "no gravity: it stays where it was moved";
    EXPECT_EQ(s.journal, (Lines{"Heavy: contact enter Floor"}));
    s.step();
    EXPECT_EQ(go.transform().position(), (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "warned once";
}

TEST(PhysicsEvents, ANonKinematicBodyMadeSoAfterCreationWarnsAtTheNextStep) {
    EventScene s;
    LogCapture log;
    Rigidbody& body = s.body("Late", {0, 0, 0});
    // Cleared outside a batch, after the body exists. Two steps follow and the warning must not
    // repeat.
    body.isKinematic = false;
    s.step();
    s.step();
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

// Reads the body's pose in the step that asked for the move and in the next one.
class Asker : public Component {
    QM_COMPONENT(Asker)

public:
    std::vector<Vec3> seen;
    int stepCount = 0;
    void physicsStep() override {
        auto* body = getComponent<Rigidbody>();
        seen.push_back(body->position());
        // Only the first step asks for a move and reads twice, so two steps leave three entries:
        // before the request, after it, and one step later.
        if (stepCount++ == 0) {
            body->movePosition({4, 0, 0});
            body->moveRotation(Quat::euler(0, 0, 90));
            seen.push_back(body->position());
        }
    }
};

TEST(PhysicsEvents, MovePositionIsAppliedAtThePhysicsStage) {
    PhysicsScene s;
    Rigidbody& body = s.body("Body", {0, 0, 0});
    // The long side is along x; the quarter turn stands it upright with its top at y = 1, so the
    // ray from 5 travels 4. Had only the position been applied, the top would be at 0.25 and the
    // distance 4.75.
    body.gameObject().addComponent<BoxCollider>().setSize({2, 0.5f, 0.5f});
    auto& asker = body.gameObject().addComponent<Asker>();
    test::stepFrames(*s.world, 1);
    EXPECT_EQ(body.position(), (Vec3{4, 0, 0}));
    // The collider followed within the same stage: a ray down at x=4 meets the turned box's end.
    RaycastHit hit;
    ASSERT_TRUE(s.physics.raycast({4, 5, 0}, Vec3::down(), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    test::stepFrames(*s.world, 1);
    ASSERT_EQ(asker.seen.size(), 3u);
    EXPECT_EQ(asker.seen[0], Vec3::zero());
    EXPECT_EQ(asker.seen[1], Vec3::zero()) << "not moved before the physics stage";
    EXPECT_EQ(asker.seen[2], (Vec3{4, 0, 0}));
}

}  // namespace
}  // namespace qm
