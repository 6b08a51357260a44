/*
 * Drives a one-way platform through its pass zone and through direct calls, then checks its two
 * separate effects: the layer of the platform object, read by open(), and the collision exemption
 * of a single body, read by exempt(). The fixture gives each test a new world with the platform
 * closed and both bodies outside the zone. A moved body affects the platform only once the world
 * has been stepped, which moveTo() does in the same call. Level starts arrive through the static
 * event OnLevelStart, so they reach the component without a reference to it.
 */
#include "game/world/one_way_platform.h"

#include <gtest/gtest.h>

#include "../collision/collision_test_scene.h"
#include "engine/physics/rigidbody.h"
#include "game/levels/in_scene_level_switcher.h"

namespace {

constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;

// A platform on layer 8 (x -2..2, y -0.5..0) with its pass zone just below it, and two
// kinematic bodies parked far away.
struct OneWayPlatformTest : ::testing::Test {
    std::unique_ptr<qm::World> world = collision_test::makeWorld();
    // Members are initialized in declaration order, so world must stay above this line, which
    // dereferences it.
    qm::PhysicsWorld& physics = qm::PhysicsWorld::of(*world);
    qm::GameObject* platformObject = nullptr;
    qm::BoxCollider* solid = nullptr;
    OneWayPlatform* platform = nullptr;
    qm::Collider* bodyA = nullptr;
    qm::Collider* bodyB = nullptr;

    OneWayPlatformTest() {
        // The batch lasts until the constructor ends, so m_PlatformCollider is already assigned
        // when it closes.
        qm::World::CreationBatch batch(*world);
        platformObject = &collision_test::addBoxBelow(*world, {0.0f, 0.0f, 0.0f}, {4.0f, 0.5f, 1.0f}, "Platform");
        platformObject->setLayer(8);
        solid = platformObject->getComponent<qm::BoxCollider>();
        qm::GameObject& zone = world->createObject("Pass Zone", &platformObject->transform());
        // Centred at y -1 and 1 high, the zone spans y -1.5..-0.5 and stops at the platform's
        // underside. A body moved to y -1 spans -1.25..-0.75, well inside.
        zone.transform().setPosition({0.0f, -1.0f, 0.0f});
        auto& trigger = zone.addComponent<qm::BoxCollider>();
        trigger.isTrigger = true;
        trigger.setSize({4.0f, 1.0f, 1.0f});
        platform = &zone.addComponent<OneWayPlatform>();
        platform->m_PlatformCollider = solid;
        bodyA = &addBody("A");
        bodyB = &addBody("B");
    }

    qm::Collider& addBody(const char* name) {
        qm::GameObject& go = world->createObject(name);
        go.transform().setPosition({20.0f, 0.0f, 0.0f});
        go.addComponent<qm::Rigidbody>().isKinematic = true;
        auto& box = go.addComponent<qm::BoxCollider>();
        box.setSize({0.5f, 0.5f, 0.5f});
        return box;
    }
    void moveTo(qm::Collider& body, qm::Vec3 p) {
        body.transform().setPosition(p);
        collision_test::step(*world);
    }
    bool open() const { return platformObject->layer() == kIgnoreRaycast; }
    bool exempt(const qm::Collider& body) const { return physics.isIgnored(*solid, body); }
};

TEST_F(OneWayPlatformTest, ABodyInThePassZoneIsLetThroughUntilItLeaves) {
    collision_test::step(*world);
    moveTo(*bodyA, {0.0f, -1.0f, 0.0f});
    EXPECT_TRUE(open());
    EXPECT_TRUE(exempt(*bodyA));
    EXPECT_FALSE(exempt(*bodyB));
    moveTo(*bodyA, {0.0f, 3.0f, 0.0f});
    EXPECT_FALSE(open());
    EXPECT_EQ(platformObject->layer(), kDefault);  // closing restores "Default", not the scene's layer
    EXPECT_FALSE(exempt(*bodyA));
    EXPECT_TRUE(platform->GetIgnoredColliders().empty());
}

TEST_F(OneWayPlatformTest, TheFirstBodyToLeaveClosesTheLayerWhileTheOthersKeepTheirExemption) {
    collision_test::step(*world);
    // Moved without a step, so that both bodies enter the zone in the one step that moveTo() runs
    // next.
    bodyA->transform().setPosition({-1.0f, -1.0f, 0.0f});
    moveTo(*bodyB, {1.0f, -1.0f, 0.0f});
    ASSERT_EQ(platform->GetIgnoredColliders().size(), 2u);
    moveTo(*bodyA, {-1.0f, 3.0f, 0.0f});
    EXPECT_FALSE(open());
    EXPECT_TRUE(exempt(*bodyB));
}

TEST_F(OneWayPlatformTest, RepeatedOpeningsAndClosingsOfUnlistedBodiesChangeNothing) {
    platform->DisableForObject(bodyA);
    platform->DisableForObject(bodyA);
    EXPECT_EQ(platform->GetIgnoredColliders().size(), 1u);
    // The list still holds bodyA here, so closing for a body that is not on it must not touch the
    // layer.
    platform->EnableForObject(bodyB);  // never listed: the platform stays open
    EXPECT_TRUE(open());
    platform->DisableForObject(nullptr);
    platform->EnableForObject(nullptr);
    EXPECT_EQ(platform->GetIgnoredColliders().size(), 1u);
}

TEST_F(OneWayPlatformTest, ALevelStartClosesThePlatformForEveryBodyWhileTheComponentIsEnabled) {
    collision_test::step(*world);
    platform->DisableForObject(bodyA);  // let through without entering the zone
    // bodyA is still parked at x 20. Steps spent outside the zone must not end an exemption, since
    // only leaving the zone or a level start does so here.
    collision_test::step(*world, 3);
    EXPECT_TRUE(exempt(*bodyA));
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_FALSE(open());
    EXPECT_FALSE(exempt(*bodyA));
    EXPECT_TRUE(platform->GetIgnoredColliders().empty());

    platform->DisableForObject(bodyA);
    // While disabled, the component must ignore the event, so the opening made just before
    // survives it.
    platform->setEnabled(false);
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_TRUE(open());
    EXPECT_TRUE(exempt(*bodyA));
}

TEST_F(OneWayPlatformTest, APlatformThatIsGoneNoLongerListensForLevelStarts) {
    collision_test::step(*world);
    // The zone is a child of this object, so the component goes with it; the step lets the
    // destruction take effect before the subscriber check.
    world->destroy(*platformObject);
    collision_test::step(*world);
    EXPECT_FALSE(InSceneLevelSwitcher::OnLevelStart.HasSubscribers());
    InSceneLevelSwitcher::OnLevelStart.Raise();
}

}  // namespace
