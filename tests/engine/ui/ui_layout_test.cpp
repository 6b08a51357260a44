/*
 * Checks the box arithmetic of the UI without input or drawing. A canvas turns window pixels into
 * canvas units on a 1280 x 720 reference, and frameOf finds the box of an object from its own
 * UiRect and those of its parents. The expected rects are left, bottom, width and height in canvas
 * units, with y up.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_test_support.h"

namespace qm {
namespace {

using nlohmann::json;

TEST(UiCanvasTest, ScaleKeepsTheReferenceProportions) {
    UiCanvas canvas;
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio alone and match 1 the height ratio; in between they are mixed
    // as powers. 2560 x 720 has the ratios 2 and 1, so 0.5 gives sqrt(2 * 1) = 1.41421 and not the
    // mean 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},   {{1920, 1080}, 0.5f, 1.5f}, {{640, 360}, 0.5f, 0.5f},
        {{2560, 720}, 0.5f, 1.41421f}, {{2560, 720}, 0.0f, 2.0f}, {{2560, 720}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    canvas.matchWidthOrHeight = 0.5f;
    // The scale is 1.5, so the point is 320 from the left and 180 from the top: 720 - 180 = 540.
    const Vec2 p = canvas.toCanvas({480, 270}, {1920, 1080});
    EXPECT_NEAR(p.x, 320.0f, 1e-3f);
    EXPECT_NEAR(p.y, 540.0f, 1e-3f);  // y up from the bottom
}

TEST(UiRectTest, PlacesBoxesByAnchorsPivotSizeAndPosition) {
    struct Case {
        const char* what;
        json rect;
        Vec2 position;
        Rect expected;
    };
    // sizeDelta is added to the span between the anchors: the stretched box is 1280 - 40 by 720 -
    // 20. The position moves the pivot away from the anchor: in the corner case it lands on (1270,
    // 710), and the box reaches 100 left and 50 down to (1170, 660).
    const Case cases[] = {
        {"fixed size at the centre", {{"sizeDelta", {200, 100}}}, {10, 20}, {550, 330, 200, 100}},
        {"stretched with margins", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, -20}}}, {0, 0},
         {20, 10, 1240, 700}},
        {"upper-right corner",
         {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}}, {"sizeDelta", {100, 50}}},
         {-10, -10},
         {1170, 660, 100, 50}},
        {"bottom strip", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"sizeDelta", {0, 80}}},
         {0, 0},
         {0, 0, 1280, 80}},
    };
    for (const Case& c : cases) {
        json rect = c.rect;
        rect["type"] = "UiRect";
        test::UiWorld ui(json::array({test::canvas(
            {{{"name", "Box"}, {"position", {c.position.x, c.position.y}}, {"components", {rect}}}})}));
        UiFrame f;
        ASSERT_TRUE(UiCanvas::frameOf(ui.find("Canvas/Box"), {1280, 720}, f)) << c.what;
        EXPECT_EQ(f.canvasRect(), c.expected) << c.what;
    }
}

TEST(UiRectTest, ScaleAppliesAboutThePivotToEverythingBelow) {
    test::UiWorld ui(json::array({test::canvas({{{"name", "Panel"},
                                                 {"scale", {0.5, 0.5, 1}},
                                                 {"components", {{{"type", "UiRect"}, {"sizeDelta", {400, 400}}}}},
                                                 {"children",
                                                  {{{"name", "Child"},
                                                    {"position", {100, 0}},
                                                    {"components", {{{"type", "UiRect"}, {"sizeDelta", {100, 60}}}}}},
                                                   {{"name", "Plain"}}}}}})}));
    UiFrame panel, child, plain;
    ASSERT_TRUE(UiCanvas::frameOf(ui.find("Canvas/Panel"), {1280, 720}, panel));
    ASSERT_TRUE(UiCanvas::frameOf(ui.find("Canvas/Panel/Child"), {1280, 720}, child));
    ASSERT_TRUE(UiCanvas::frameOf(ui.find("Canvas/Panel/Plain"), {1280, 720}, plain));
    // The panel keeps its centre (640, 360) and halves to 200 x 200. The child's offset halves
    // too, so its centre is at 640 + 50 = 690 and its size is 50 x 30.
    EXPECT_EQ(panel.canvasRect(), (Rect{540, 260, 200, 200}));
    EXPECT_EQ(child.canvasRect(), (Rect{665, 345, 50, 30}));
    // An object without a box fills its parent's.
    EXPECT_EQ(plain.canvasRect(), panel.canvasRect());
    // On a screen twice as large the layout is the same in canvas units.
    ASSERT_TRUE(UiCanvas::frameOf(ui.find("Canvas/Panel/Child"), {2560, 1440}, child));
    EXPECT_EQ(child.canvasRect(), (Rect{665, 345, 50, 30}));
}

}  // namespace
}  // namespace qm
