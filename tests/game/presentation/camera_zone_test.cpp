#include <gtest/gtest.h>

#include "camera_test_scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/presentation/area_camera_control.h"
#include "game/presentation/camera_control.h"

namespace {

using camera_test::makeScene;
using qm::Vec3;

// The tracker starts with offsets (5, 0), zoom 10, factor 4, mode 0.
struct ZoneScene {
    camera_test::Scene s = makeScene();
    qm::SphereCollider* body = nullptr;   // a body on the player layer
    qm::SphereCollider* other = nullptr;  // one on the default layer

    ZoneScene() {
        qm::GameObject& b = s.world->createObject("Body");
        b.setLayer(collision_test::kPlayerLayer);
        body = &b.addComponent<qm::SphereCollider>();
        other = &s.world->createObject("Crate").addComponent<qm::SphereCollider>();
    }
    template <class Zone>
    Zone& addZone(float x) {
        qm::GameObject& z = s.world->createObject("Zone");
        z.transform().setPosition({x, 0.0f, 0.0f});
        return z.addComponent<Zone>();
    }
    qm::SphereCollider& bodyAt(float x) const {
        body->transform().setPosition({x, 0.0f, 0.0f});
        return *body;
    }
    BasicCameraTracker& bct() const { return *s.tracker; }
    Vec3 settings() const { return {bct().m_XDistance, bct().m_ZDistance, bct().m_yDistance}; }
};

TEST(AreaCameraControlTest, FramesTheZoneWhileInsideAndRestoresTheFirstSavedValuesOnLeaving) {
    ZoneScene z;
    auto& area = z.addZone<AreaCameraControl>(20.0f);
    area.nextX = 1.0f;
    area.nextZ = 6.0f;
    area.nextY = 2.0f;
    area.factor = 2.0f;

    area.onTriggerEnter(*z.other);  // not the player layer
    EXPECT_EQ(z.settings(), Vec3(5.0f, 10.0f, 0.0f));

    area.onTriggerEnter(z.bodyAt(19.0f));
    EXPECT_EQ(z.settings(), Vec3(1.0f, 6.0f, 2.0f));
    EXPECT_FLOAT_EQ(z.bct().GetFactor(), 2.0f);
    EXPECT_EQ(z.bct().m_Target.get(), &area.gameObject());
    area.onTriggerExit(*z.body);
    EXPECT_EQ(z.settings(), Vec3(5.0f, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(z.bct().GetFactor(), 4.0f);
    EXPECT_EQ(z.bct().m_Target.get(), &z.s.character->gameObject());

    // Values changed elsewhere are not saved again: the zone keeps its first ones.
    z.bct().m_XDistance = 9.0f;
    area.onTriggerEnter(*z.body);
    area.onTriggerExit(*z.body);
    EXPECT_FLOAT_EQ(z.bct().m_XDistance, 5.0f);
}

TEST(AreaCameraControlTest, AZoneEnteredWhileTheCameraWasLockedLocksAgainOnArrivalAfterLeaving) {
    ZoneScene z;
    auto& area = z.addZone<AreaCameraControl>(20.0f);
    area.nextZ = 6.0f;
    z.bct().LockCamera = true;
    area.onTriggerEnter(*z.body);
    EXPECT_TRUE(area.prevLockCamera);
    area.onTriggerExit(*z.body);
    EXPECT_TRUE(z.bct().changingCamera);
    EXPECT_EQ(z.bct().m_Target.get(), &area.gameObject());  // still framing the zone
}

TEST(AreaCameraControlTest, SceneGivenValuesAreNotOverwrittenAndNoCameraMeansNoEffect) {
    ZoneScene z;
    auto& area = z.addZone<AreaCameraControl>(20.0f);
    area.prevX = 3.0f;
    area.prevZ = 8.0f;
    area.onTriggerEnter(*z.body);
    area.onTriggerExit(*z.body);
    EXPECT_FLOAT_EQ(z.bct().m_XDistance, 3.0f);
    EXPECT_FLOAT_EQ(z.bct().m_ZDistance, 8.0f);

    z.s.camera->setName("Other Camera");
    auto& orphan = z.addZone<AreaCameraControl>(30.0f);  // looks the camera up at creation
    orphan.nextZ = 2.0f;
    orphan.onTriggerEnter(*z.body);
    EXPECT_FLOAT_EQ(z.bct().m_ZDistance, 8.0f);
}

TEST(CameraControlTest, TheSideOfLeavingChoosesNextOrSavedSettings) {
    struct Case {
        float enterX, exitX;
        Vec3 settings;
        float factor;
        int mode;
    };
    // Gate at x = 10. Saved on entry from the left: (5, 10, 0), factor 4, mode 0.
    const Case cases[] = {
        {9.0f, 11.0f, {2.0f, 7.0f, 1.0f}, 6.0f, 1},  // crossed left to right
        {9.0f, 9.5f, {5.0f, 10.0f, 0.0f}, 4.0f, 0},  // in and back out on the left
        {11.0f, 10.5f, {2.0f, 7.0f, 1.0f}, 6.0f, 1},  // in and back out on the right: nothing saved, next applied
    };
    for (const Case& c : cases) {
        ZoneScene z;
        auto& gate = z.addZone<cameraControl>(10.0f);
        gate.nextX = 2.0f;
        gate.nextZ = 7.0f;
        gate.nextY = 1.0f;
        gate.nextFact = 6.0f;
        gate.mode = 1;
        z.bct().m_ZDistance = 10.0f;
        gate.onTriggerEnter(z.bodyAt(c.enterX));
        gate.onTriggerExit(z.bodyAt(c.exitX));
        EXPECT_EQ(z.settings(), c.settings) << c.exitX;
        EXPECT_FLOAT_EQ(z.bct().GetFactor(), c.factor) << c.exitX;
        EXPECT_EQ(z.bct().getMode(), c.mode) << c.exitX;
    }
    // Crossed back right to left: the saved values return.
    ZoneScene z;
    auto& gate = z.addZone<cameraControl>(10.0f);
    gate.nextZ = 7.0f;
    gate.onTriggerEnter(z.bodyAt(9.0f));
    gate.onTriggerExit(z.bodyAt(11.0f));
    EXPECT_FLOAT_EQ(z.bct().m_ZDistance, 7.0f);
    gate.onTriggerEnter(z.bodyAt(11.0f));  // from the right: nothing saved or applied
    EXPECT_FLOAT_EQ(z.bct().m_ZDistance, 7.0f);
    gate.onTriggerExit(z.bodyAt(9.0f));
    EXPECT_EQ(z.settings(), Vec3(5.0f, 10.0f, 0.0f));
    EXPECT_FLOAT_EQ(z.bct().GetFactor(), 4.0f);
}

TEST(CameraControlTest, HandsTheHeightAnchorOverOnlyOnTheSidesThatAskForIt) {
    ZoneScene z;
    qm::GameObject& anchor = z.s.world->createObject("Anchor");
    auto& gate = z.addZone<cameraControl>(10.0f);
    // The tracker already holds an anchor when the character comes in: the gate adopts it.
    z.bct().setGTarget(&anchor);
    gate.pretoLockg = true;
    gate.onTriggerEnter(z.bodyAt(9.0f));
    EXPECT_EQ(gate.gTarget.get(), &anchor);
    gate.onTriggerExit(z.bodyAt(11.0f));  // toLockg off: the right side drops it
    EXPECT_EQ(z.bct().getGTarget(), nullptr);
    gate.onTriggerExit(z.bodyAt(9.0f));  // pretoLockg on: the left side restores it
    EXPECT_EQ(z.bct().getGTarget(), &anchor);

    // With toLockg set the gate does not adopt the tracker's anchor on entry.
    ZoneScene y;
    qm::GameObject& held = y.s.world->createObject("Held");
    auto& g2 = y.addZone<cameraControl>(10.0f);
    g2.toLockg = true;
    y.bct().setGTarget(&held);
    g2.onTriggerEnter(y.bodyAt(9.0f));
    EXPECT_EQ(g2.gTarget.get(), nullptr);
}

TEST(CameraControlTest, ThePhysicsTriggersOfAMovingPlayerBodyDriveAZone) {
    ZoneScene z;
    qm::GameObject& zoneObject = z.s.world->createObject("Zoom Zone");
    zoneObject.transform().setPosition({10.0f, 0.0f, 0.0f});
    auto& box = zoneObject.addComponent<qm::BoxCollider>();
    box.isTrigger = true;
    box.setSize({2.0f, 4.0f, 4.0f});
    auto& area = zoneObject.addComponent<AreaCameraControl>();
    area.nextZ = 6.0f;
    area.nextX = 1.0f;

    qm::GameObject& runner = z.s.world->createObject("Runner");
    runner.setLayer(collision_test::kPlayerLayer);
    runner.addComponent<qm::Rigidbody>().isKinematic = true;
    runner.addComponent<qm::CapsuleCollider>();
    bool inside = false;
    for (int i = 0; i <= 40; ++i) {
        runner.transform().setPosition({5.0f + 0.25f * static_cast<float>(i), 0.0f, 0.0f});
        qm::test::stepFrames(*z.s.world, 1);
        if (z.bct().m_ZDistance == 6.0f) inside = true;
    }
    EXPECT_TRUE(inside);
    EXPECT_FLOAT_EQ(z.bct().m_ZDistance, 10.0f);  // left again at x = 15
    EXPECT_FLOAT_EQ(z.bct().m_XDistance, 5.0f);
}

}  // namespace
