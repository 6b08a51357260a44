/*
 * Checks how an orthographic camera turns world points into pixels and depth and back, and which
 * camera counts as the main one. The fixture gives each test a fresh world, and makeCamera() adds
 * a 1280 x 720 camera with a half height of 5 units, so the expected pixels follow from simple
 * ratios. Its object and camera belong to that world.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "support/test_world.h"

namespace qm {
namespace {

struct CameraFixture : ::testing::Test {
    std::unique_ptr<World> world = test::makeWorld();
    Camera& makeCamera(const char* name, Vec3 position, Vec3 euler) {
        GameObject& go = world->createObject(name);
        go.transform().setPosition(position);
        go.transform().setEulerAngles(euler);
        Camera& cam = go.addComponent<Camera>();
        cam.orthographicSize = 5.0f;
        cam.setPixelSize(1280, 720);
        return cam;
    }
};

TEST_F(CameraFixture, CentreAndCornersOfTheViewLandOnTheScreenEdges) {
    Camera& cam = makeCamera("Main Camera", {0, 0, -10}, {0, 0, 0});
    Vec3 centre = cam.worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // The half height of 5 times the aspect 1280 / 720 gives about 8.89 units to the right edge.
    // Screen y grows upwards, so the top right corner is (1280, 720).
    float halfWidth = 5.0f * 1280.0f / 720.0f;
    Vec3 corner = cam.worldToScreenPoint({halfWidth, 5.0f, 3.0f});
    EXPECT_NEAR(corner.x, 1280.0f, 1e-2f);
    EXPECT_NEAR(corner.y, 720.0f, 1e-2f);
    EXPECT_NEAR(corner.z, 13.0f, 1e-4f);
}

// A turned world (the camera turned about the vertical axis, or rolled) still maps the
// camera's own right, up and forward axes to screen x, screen y and depth.
TEST_F(CameraFixture, ProjectionFollowsTheCameraPoseIn3D) {
    const Vec3 turns[] = {{0, 0, 0}, {0, 90, 0}, {0, -35, 0}, {0, 180, 0}, {0, 30, 20}};
    for (Vec3 euler : turns) {
        Camera& cam = makeCamera("Cam", {2, 1, -4}, euler);
        const Transform& t = cam.transform();
        // 2 of 8.89 units right gives x 640 + 144 = 784, 1 of 5 up gives y 360 + 72 = 432, and 4
        // forward is the depth, whatever the turn.
        Vec3 p = t.position() + t.right() * 2.0f + t.up() * 1.0f + t.forward() * 4.0f;
        Vec3 s = cam.worldToScreenPoint(p);
        float halfWidth = 5.0f * cam.aspect();
        EXPECT_NEAR(s.x, 640.0f + 2.0f / halfWidth * 640.0f, 1e-2f) << euler.y;
        EXPECT_NEAR(s.y, 360.0f + 1.0f / 5.0f * 360.0f, 1e-2f) << euler.y;
        EXPECT_NEAR(s.z, 4.0f, 1e-4f) << euler.y;
        Vec3 back = cam.screenToWorldPoint(s);
        EXPECT_NEAR(Vec3::distance(back, p), 0.0f, 1e-3f) << euler.y;
    }
}

TEST_F(CameraFixture, MainCameraIsTheOneOnTheObjectNamedMainCamera) {
    makeCamera("Other", {0, 0, -10}, {});
    Camera& main = makeCamera("Main Camera", {0, 0, -10}, {});
    EXPECT_EQ(Camera::main(*world), &main);
    // "Other" is still enabled here, so a null result shows that no other camera steps in.
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(*world), nullptr);
}

}  // namespace
}  // namespace qm
