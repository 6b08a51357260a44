#include "game/presentation/basic_camera_tracker.h"

#include <gtest/gtest.h>

#include "camera_test_scene.h"
#include "support/tolerances.h"

namespace {

using camera_test::makeScene;
using qm::Vec3;

using qm::test::kTol;

TEST(BasicCameraTrackerTest, EachUpdateClosesFactorTimesDtOfTheGapWithoutClamping) {
    struct Case {
        float factor, dt, yfactor;
    };
    // The character at (0, 5), the follow point 5 to its right: the gap is (5, 5).
    for (const Case c : {Case{4.0f, 1.0f / 60.0f, 1.0f}, Case{10.0f, 0.02f, 0.5f}, Case{120.0f, 1.0f / 60.0f, 0.0f}}) {
        auto s = makeScene();
        s.tracker->m_InterpolationFactor = c.factor;
        s.tracker->yfactor = c.yfactor;
        s.tracker->Interpolate(c.dt);
        const float fraction = c.factor * c.dt;
        EXPECT_NEAR(s.cameraPos().x, 5.0f * fraction, kTol) << c.factor;
        EXPECT_NEAR(s.cameraPos().y, 5.0f * fraction * c.yfactor, kTol) << c.factor;
        EXPECT_FLOAT_EQ(s.cameraPos().z, -10.0f);
        EXPECT_NEAR(s.tracker->diff.x, 5.0f, kTol);
    }
    // 4 per second over a 60th of a second: a fifteenth of the gap.
    auto s = makeScene();
    s.tracker->Interpolate(1.0f / 60.0f);
    EXPECT_NEAR(s.cameraPos().x, 5.0f / 15.0f, kTol);
}

TEST(BasicCameraTrackerTest, FollowsPerFrameOrPerPhysicsStepAndStaysStillWhileFrozen) {
    {
        auto s = makeScene();  // per frame, after the updates, with the frame's duration
        s.world->runFrame(0.01);
        EXPECT_NEAR(s.cameraPos().x, 5.0f * 4.0f * 0.01f, kTol);
    }
    {
        auto s = makeScene([](BasicCameraTracker& t) { t.changeUpdateMode(true); });
        s.world->runFrame(0.01);  // no physics step yet
        EXPECT_FLOAT_EQ(s.cameraPos().x, 0.0f);
        s.world->runFrame(0.01);  // one step of 0.02 s at the physics-rate factor 10
        EXPECT_NEAR(s.cameraPos().x, 5.0f * 10.0f * 0.02f, kTol);
    }
    for (bool fixed : {false, true})
        for (int flag = 0; flag < 2; ++flag) {
            auto s = makeScene([&](BasicCameraTracker& t) {
                t.changeUpdateMode(fixed);
                (flag == 0 ? t.LockCamera : t.skyMode) = true;
                t.m_ZDistance = 4.0f;
            });
            qm::test::stepFrames(*s.world, 5);
            EXPECT_FLOAT_EQ(s.cameraPos().x, 0.0f);
            EXPECT_FLOAT_EQ(s.lens->orthographicSize, 10.0f);
        }
}

TEST(BasicCameraTrackerTest, ZoomEasesTowardsTheWantedSizeAndSnapsWithinATenth) {
    auto s = makeScene([](BasicCameraTracker& t) { t.m_InterpolationFactorZ = 2.0f; });
    s.tracker->m_ZDistance = 6.0f;
    s.tracker->Interpolate(0.1f);
    EXPECT_NEAR(s.lens->orthographicSize, 10.0f - 4.0f * 2.0f * 0.1f, kTol);

    s.lens->orthographicSize = 6.09f;
    s.tracker->Interpolate(0.1f);
    EXPECT_EQ(s.lens->orthographicSize, 6.0f);  // exactly
    s.lens->orthographicSize = 6.11f;
    s.tracker->Interpolate(0.1f);
    EXPECT_GT(s.lens->orthographicSize, 6.0f);
}

TEST(BasicCameraTrackerTest, OneSidedModesHoldTheirSideAndCreepWithTheCharactersSpeed) {
    struct Case {
        int mode;
        float cameraX, speed, movedX;
        int modeAfter;
    };
    // Factor 4 over 0.1 s: each update moves 0.4 of the (possibly rewritten) diff.x.
    // The follow point is at x = 5.
    const Case cases[] = {
        {1, 8.0f, 0.0f, 0.0f, 1},                   // standing still behind: no scroll back
        {1, 8.0f, 2.0f, 2.0f * 0.15f * 0.4f, 1},    // creeps right with rightward speed
        {1, 8.0f, -2.0f, 0.0f, 1},                  // never left
        {1, 2.0f, 0.0f, 3.0f * 0.4f, 0},            // follow point ahead: ordinary following resumes
        {2, 2.0f, 0.0f, 0.0f, 2},
        {2, 2.0f, -2.0f, -2.0f * 0.15f * 0.4f, 2},
        {2, 2.0f, 2.0f, 0.0f, 2},
        {2, 8.0f, 0.0f, -3.0f * 0.4f, 0},
        {0, 8.0f, 0.0f, -3.0f * 0.4f, 0},
    };
    for (const Case& c : cases) {
        auto s = makeScene();
        s.placeCamera({c.cameraX, 0.0f, -10.0f});
        s.character->SetVelocity({c.speed, 0.0f});
        s.tracker->setMode(c.mode);
        s.tracker->m_ZDistance = 6.0f;
        s.tracker->Interpolate(0.1f);
        EXPECT_NEAR(s.cameraPos().x, c.cameraX + c.movedX, kTol) << "mode " << c.mode << " camera " << c.cameraX;
        EXPECT_EQ(s.tracker->getMode(), c.modeAfter) << "mode " << c.mode << " camera " << c.cameraX;
        // Vertical following and zoom go on in every mode.
        EXPECT_NEAR(s.cameraPos().y, 5.0f * 0.4f, kTol);
        EXPECT_LT(s.lens->orthographicSize, 10.0f);
    }
}

TEST(BasicCameraTrackerTest, LocksOnArrivalByTheSquaredDistanceToTheTargetsOwnFollowPoint) {
    // Follow point (5, 5). Squared distances 0.04 (inside sqrt 0.05) and 0.06 (outside).
    for (const auto& [offset, locks] : {std::pair{0.2f, true}, std::pair{0.2449f, false}}) {
        auto s = makeScene();
        s.placeCamera({5.0f - offset, 5.0f, -10.0f});
        s.tracker->LockTheCamera(true, false);
        s.tracker->Interpolate(0.02f);
        EXPECT_EQ(s.tracker->LockCamera, locks) << offset;
        EXPECT_EQ(s.tracker->changingCamera, !locks) << offset;
        EXPECT_GT(s.cameraPos().x, 5.0f - offset);  // the arriving update still moves
        const Vec3 held = s.cameraPos();
        qm::test::stepFrames(*s.world, 3);
        if (locks) {
            EXPECT_EQ(s.cameraPos(), held);
        }
    }
    // A height anchor moves the follow point, not the arrival test: sitting at the anchored
    // follow point (5, 2) is 3 below the target's own.
    auto s = makeScene();
    qm::GameObject& anchor = s.world->createObject("Anchor");
    anchor.transform().setPosition({0.0f, 2.0f, 0.0f});
    s.tracker->setGTarget(&anchor);
    s.placeCamera({5.0f, 2.0f, -10.0f});
    s.tracker->LockTheCamera(true, false);
    s.tracker->Interpolate(0.02f);
    EXPECT_NEAR(s.tracker->DistanceWithTarget(), 9.0f, kTol);
    EXPECT_FALSE(s.tracker->LockCamera);
    EXPECT_NEAR(s.cameraPos().y, 2.0f, kTol);  // held at the anchor's height
}

TEST(BasicCameraTrackerTest, ReturnsToTheTargetItHadAtCreation) {
    auto s = makeScene();
    qm::GameObject& zone = s.world->createObject("Zone");
    qm::GameObject& anchor = s.world->createObject("Anchor");
    s.tracker->setTarget(&zone);
    s.tracker->setGTarget(&anchor);
    s.tracker->LockTheCamera(false, true);
    EXPECT_EQ(s.tracker->m_Target.get(), &s.character->gameObject());
    EXPECT_EQ(s.tracker->getGTarget(), &anchor);  // untouched by LockTheCamera
    s.tracker->setTarget(&zone);
    s.tracker->correctTarget();
    EXPECT_EQ(s.tracker->m_Target.get(), &s.character->gameObject());
    EXPECT_EQ(s.tracker->getGTarget(), nullptr);

    s.tracker->LockCamera = true;
    s.tracker->changingCamera = true;
    s.tracker->resetCamera(3.0f, 7.0f, 1.0f);
    EXPECT_FALSE(s.tracker->LockCamera || s.tracker->changingCamera);
    EXPECT_EQ(Vec3(s.tracker->m_XDistance, s.tracker->m_ZDistance, s.tracker->m_yDistance), Vec3(3.0f, 7.0f, 1.0f));
}

TEST(BasicCameraTrackerTest, WithoutATargetNothingMoves) {
    auto s = makeScene([](BasicCameraTracker& t) { t.m_Target = nullptr; });
    s.tracker->Interpolate(0.1f);
    EXPECT_EQ(s.cameraPos(), Vec3(0.0f, 0.0f, -10.0f));
    EXPECT_EQ(s.tracker->GetTargetCollider(), nullptr);
}

}  // namespace
