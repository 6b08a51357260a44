/*
 * Checks the geometry that ladders and nets offer to climbing code: whether a position is past an
 * end or edge, and which point of the shape is closest to it. The base fixture owns a new world
 * for each test, and the derived fixtures place one ladder or net in it at a known position. The
 * tests then query that component directly, without stepping the world, changing its scale or
 * rotation where the extents should follow.
 */
#include <gtest/gtest.h>

#include "../collision/collision_test_scene.h"
#include "game/world/ladder.h"
#include "game/world/net.h"

using qm::Vec3;

namespace {

struct ClimbableTest : ::testing::Test {
    std::unique_ptr<qm::World> world = collision_test::makeWorld();
};

// A ladder centred on (2, 5) with height 4: its ends are (2, 3) and (2, 7).
struct LadderTest : ClimbableTest {
    // Base members are constructed before this one, so the world already exists when the lambda
    // uses it. The world owns the ladder, and the reference stays usable for as long as the
    // fixture lives.
    Ladder& ladder = [this]() -> Ladder& {
        qm::GameObject& go = world->createObject("Ladder");
        go.transform().setPosition({2.0f, 5.0f, 0.0f});
        Ladder& l = go.addComponent<Ladder>();
        l.m_Height = 4.0f;
        return l;
    }();
};

TEST_F(LadderTest, TheEndTestsIncludeTheEndsThemselves) {
    struct Case {
        float y;
        bool upper, lower;
    };
    // The ends are 5 + 4/2 = 7 and 5 - 4/2 = 3. The values 0.01 inside them show that the
    // comparison counts an exact hit as exceeded.
    for (const Case c : {Case{7.0f, true, false}, Case{7.5f, true, false}, Case{6.99f, false, false},
                         Case{3.0f, false, true}, Case{2.0f, false, true}, Case{3.01f, false, false}}) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(ladder.HasExceededUpperBound({2.0f, c.y, 0.0f}), c.upper);
        EXPECT_EQ(ladder.HasExceededLowerBound({2.0f, c.y, 0.0f}), c.lower);
    }
}

TEST_F(LadderTest, TheClosestPointIsOnTheSegmentAndClampedToItsEnds) {
    // Level with the ladder only x changes, snapping to the ladder's line at 2. The next two
    // points lie beyond an end and give that end.
    EXPECT_VEC_NEAR(ladder.GetClosestPointOnLadder({3.0f, 4.5f, 0.0f}), Vec3(2.0f, 4.5f, 0.0f), 1e-5f);
    EXPECT_VEC_NEAR(ladder.GetClosestPointOnLadder({1.0f, -3.0f, 0.0f}), Vec3(2.0f, 3.0f, 0.0f), 1e-5f);
    EXPECT_VEC_NEAR(ladder.GetClosestPointOnLadder({2.5f, 9.0f, 0.0f}), Vec3(2.0f, 7.0f, 0.0f), 1e-5f);
}

TEST_F(LadderTest, TheLengthFollowsTheObjectsOwnYScaleOnlyWhenAskedTo) {
    // The y scale doubles the height to 8, so the top moves to 5 + 4 = 9. Using the x scale of 3
    // by mistake would put it at 11.
    ladder.transform().setLocalScale({3.0f, 2.0f, 1.0f});
    EXPECT_VEC_NEAR(ladder.GetClosestPointOnLadder({2.0f, 20.0f, 0.0f}), Vec3(2.0f, 9.0f, 0.0f), 1e-5f);
    ladder.m_ScaleToLocalScale = false;
    EXPECT_VEC_NEAR(ladder.GetClosestPointOnLadder({2.0f, 20.0f, 0.0f}), Vec3(2.0f, 7.0f, 0.0f), 1e-5f);
}

TEST_F(LadderTest, ATurnedLadderRunsAlongItsObjectsUp) {
    // The ends are now (3, 5) - (1, 0) and (3, 5) - (1, 0) mirrored about the centre at x = 2,
    // that is x = 0 and x = 4, both at y = 5.
    ladder.transform().setRotation(qm::Quat::euler(0.0f, 0.0f, -90.0f));  // up points to +x
    EXPECT_VEC_NEAR(ladder.GetUpDirection(), Vec3(1.0f, 0.0f, 0.0f), 1e-5f);
    // Exactly on the turned upper end, which counts as exceeded just as it does on an upright
    // ladder.
    EXPECT_TRUE(ladder.HasExceededUpperBound({4.0f, 5.0f, 0.0f}));
    EXPECT_VEC_NEAR(ladder.GetClosestPointOnLadder({1.0f, 8.0f, 0.0f}), Vec3(1.0f, 5.0f, 0.0f), 1e-5f);
}

// A net centred on (0, 2), 4 wide and 2 high: x -2..2, y 1..3.
struct NetTest : ClimbableTest {
    // Depends on the base class having built the world first, as the ladder fixture does.
    Net& net = [this]() -> Net& {
        qm::GameObject& go = world->createObject("Net");
        go.transform().setPosition({0.0f, 2.0f, 0.0f});
        Net& n = go.addComponent<Net>();
        n.m_Width = 4.0f;
        n.m_Height = 2.0f;
        return n;
    }();
};

TEST_F(NetTest, TheEdgeTestsExcludeTheEdgesAndInBoundsIncludesOnlyTheLowerOnes) {
    struct Case {
        Vec3 p;
        bool upper, lower, sides, inside;
    };
    // The in-bounds test is half open: x = -2 and y = 1 are inside, x = 2 and y = 3 are not. A
    // point on the top or right edge is therefore neither inside nor past an edge, so the tests
    // are not opposites of each other.
    for (const Case c : {Case{{0.0f, 3.0f, 0.0f}, false, false, false, false},  // top edge: on it, not inside
                         Case{{0.0f, 3.01f, 0.0f}, true, false, false, false},
                         Case{{0.0f, 1.0f, 0.0f}, false, false, false, true},  // bottom edge: inside
                         Case{{0.0f, 0.99f, 0.0f}, false, true, false, false},
                         Case{{-2.0f, 2.0f, 0.0f}, false, false, false, true},
                         Case{{2.0f, 2.0f, 0.0f}, false, false, false, false},
                         Case{{2.01f, 2.0f, 0.0f}, false, false, true, false},
                         Case{{-2.01f, 2.0f, 0.0f}, false, false, true, false}}) {
        SCOPED_TRACE(collision_test::text(c.p));
        EXPECT_EQ(net.HasExceededUpperBound(c.p), c.upper);
        EXPECT_EQ(net.HasExceededLowerBound(c.p), c.lower);
        EXPECT_EQ(net.HasExceededHorizontalBounds(c.p), c.sides);
        EXPECT_EQ(net.IsInBounds(c.p), c.inside);
    }
}

TEST_F(NetTest, TheClosestPointClampsBothCoordinatesToTheRectangle) {
    // A point within the rectangle comes back unchanged. The other two show x clamped alone and
    // then both coordinates clamped to a corner.
    EXPECT_VEC_NEAR(net.GetClosestPointOnNet({1.0f, 1.5f, 0.0f}), Vec3(1.0f, 1.5f, 0.0f), 1e-5f);
    EXPECT_VEC_NEAR(net.GetClosestPointOnNet({5.0f, 1.5f, 0.0f}), Vec3(2.0f, 1.5f, 0.0f), 1e-5f);
    EXPECT_VEC_NEAR(net.GetClosestPointOnNet({-5.0f, 9.0f, 0.0f}), Vec3(-2.0f, 3.0f, 0.0f), 1e-5f);
}

TEST_F(NetTest, TheExtentsFollowTheObjectsOwnScale) {
    net.transform().setLocalScale({0.5f, 2.0f, 1.0f});  // x -1..1, y 0..4
    EXPECT_VEC_NEAR(net.GetClosestPointOnNet({5.0f, -5.0f, 0.0f}), Vec3(1.0f, 0.0f, 0.0f), 1e-5f);
    // Without the scale the extents return to x -2..2 and y 1..3, so the same query now ends at
    // the corner (2, 1).
    net.m_ScaleToLocalScale = false;
    EXPECT_VEC_NEAR(net.GetClosestPointOnNet({5.0f, -5.0f, 0.0f}), Vec3(2.0f, 1.0f, 0.0f), 1e-5f);
}

}  // namespace
