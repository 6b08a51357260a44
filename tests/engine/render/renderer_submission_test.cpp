/*
 * Checks what the renderer hands to its backend for sprites, glows, boxes, lines and debug shapes:
 * which draws there are, their order, vertices and shader values. The fixture gives each test a
 * world with a recording backend and a main camera at z -10. sprite() fills it, and frame() runs
 * 1/60 of a second and returns the draws of that frame. The tests alternate between changing the
 * world and calling frame(), since a change shows in the draws only after the next run.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/box_visual.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/line_renderer.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_glow.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_world.h"

namespace qm {
namespace {

struct SubmissionFixture : ::testing::Test {
    std::unique_ptr<World> world = test::makeWorld();
    RecordingRenderBackend* backend = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<RecordingRenderBackend>();
        backend = owned.get();
        world->addSystem(std::make_unique<Renderer>(std::move(owned)));
        GameObject& cam = world->createObject("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>();
    }
    SpriteRenderer& sprite(const char* name, const char* spriteName, const char* layer, int order, float z = 0) {
        GameObject& go = world->createObject(name);
        go.transform().setPosition({0, 0, z});
        auto& r = go.addComponent<SpriteRenderer>();
        r.setSprite(spriteName);
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        return r;
    }
    // The reference points at the backend's own list, which the next call fills anew, so take out
    // what is needed before calling frame() again.
    const std::vector<DrawCall>& frame() {
        world->runFrame(1.0 / 60.0);
        return backend->draws();
    }
    static float quadWidth(const DrawCall& d) {
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex& v : d.vertices) {
            lo = std::min(lo, v.x);
            hi = std::max(hi, v.x);
        }
        return hi - lo;
    }
};

TEST_F(SubmissionFixture, DrawsSortByLayerThenOrderThenDistance) {
    // Each rule is set against the next: Checkpoint has the highest order but the rearmost layer,
    // Moon is nearest to the camera but has the lowest order in its layer, and of the two with
    // order 1, Spring at distance 15 goes before Cloud0 at 8.
    sprite("front", "Lantern", "Foreground", 0);
    sprite("back", "Checkpoint", "Background", 5);
    sprite("far", "Spring", "Default", 1, 5.0f);
    sprite("near", "Cloud0", "Default", 1, -2.0f);
    sprite("low", "Moon", "Default", 0, -3.0f);
    std::vector<std::string> order;
    for (const DrawCall& d : frame()) order.push_back(d.texture->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Checkpoint", "Moon", "Spring", "Cloud0", "Lantern"}));
}

TEST_F(SubmissionFixture, FlipAndNegativeScaleMirrorTheSprite) {
    auto& plain = sprite("plain", "Lantern", "Default", 0);
    auto& flipped = sprite("flipped", "Lantern", "Default", 1);
    flipped.flipX = true;
    auto& scaled = sprite("scaled", "Lantern", "Default", 2);
    scaled.transform().setLocalScale({-1, 1, 1});
    (void)plain;
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 3u);
    // first vertex is the bottom-left corner: its texture u swaps when mirrored
    EXPECT_LT(draws[0].vertices[0].u, draws[0].vertices[1].u);
    // flipX shows in the texture's u, while the negative scale shows in the corner positions: the
    // first corner ends up to the right of the second.
    EXPECT_GT(draws[1].vertices[0].u, draws[1].vertices[1].u);
    EXPECT_GT(draws[2].vertices[0].x, draws[2].vertices[1].x);
}

TEST_F(SubmissionFixture, OutlineAndGlowValuesReachTheShaderAndGrowTheQuad) {
    auto& r = sprite("lamp", "Lantern", "Default", 0);
    float plainWidth = quadWidth(frame().at(0));
    MaterialPropertyBlock block;
    // The present values are read first and handed back with the additions, so whatever the
    // renderer had set is kept.
    r.getPropertyBlock(block);
    block.setFloat("_Outline", 1.0f);
    block.setColor("_OutlineColor", Color::red());
    block.setFloat("_OutlineSize", 3.0f);
    r.setPropertyBlock(block);
    const DrawCall& outlined = frame().at(0);
    EXPECT_EQ(outlined.properties->getFloat("_Outline"), 1.0f);
    EXPECT_EQ(outlined.properties->getColor("_OutlineColor"), Color::red());
    EXPECT_GT(quadWidth(outlined), plainWidth);

    // The glow sits on the same object and its values go into the same draw, so it must add to the
    // block set above and not replace it.
    auto& glow = r.gameObject().addComponent<SpriteGlow>();
    glow.setGlowColor({1, 0.9f, 0.2f, 1});
    glow.setGlowBrightness(2.5f);
    const DrawCall& glowing = frame().at(0);
    EXPECT_EQ(glowing.properties->getColor("_GlowColor"), Color(1, 0.9f, 0.2f, 1));
    EXPECT_EQ(glowing.properties->getFloat("_GlowBrightness"), 2.5f);
    EXPECT_EQ(glowing.properties->getFloat("_Outline"), 1.0f) << "the renderer's own values survive the glow";
}

TEST_F(SubmissionFixture, BoxVisualTakesTheColliderBoxAndMaterialColour) {
    GameObject& go = world->createObject("Ground");
    go.transform().setLocalScale({4, 2, 1});
    // With the scale of 4 x 2 this is an 8 x 1 box in the world; the vertices carry half of each
    // side.
    go.addComponent<BoxCollider>().setSize({2, 0.5f, 1});
    auto& visual = go.addComponent<BoxVisual>();
    MaterialPropertyBlock tint;
    tint.setColor("_Color", Color::green());
    visual.setPropertyBlock(tint);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    const Vertex& v = draws[0].vertices[0];
    EXPECT_FLOAT_EQ(v.p2, 4.0f);  // half width: 2 * 4 / 2
    EXPECT_FLOAT_EQ(v.p3, 0.5f);  // half height: 0.5 * 2 / 2
    EXPECT_EQ(draws[0].properties->getColor("_Color"), Color::green());
}

// Box visuals out of the camera's view are not submitted at all, and come back as soon
// as anything brings them into view: their object moving (or a parent), their collider
// growing, their own fields changed and announced. The camera sees x within about 9 of 0.
TEST_F(SubmissionFixture, BoxVisualsOutOfViewAreSkippedUntilSomethingBringsThemIn) {
    auto boxAt = [&](const char* name, Vec3 at) -> BoxVisual& {
        GameObject& go = world->createObject(name);
        go.transform().setPosition(at);
        go.addComponent<BoxCollider>();
        return go.addComponent<BoxVisual>();
    };
    GameObject& holder = world->createObject("Holder");
    holder.transform().setPosition({300, 0, 0});
    auto& carried = boxAt("Carried", {300, 0, 0});
    // The test counts on the box keeping its world place when it gets a parent: it then sits at
    // Holder's origin and comes to x 0 with it.
    carried.transform().setParent(&holder.transform());
    auto& grown = boxAt("Grown", {40, 0, 0});
    auto& stretched = boxAt("Stretched", {40, 5, 0});
    stretched.useCollider = false;
    auto& turned = boxAt("Turned", {0, 30, 0});
    // Stays out of view to the end, so it must not add to the counts below.
    boxAt("Far", {-500, 0, 0});
    auto visible = [&] { return frame().size(); };
    EXPECT_EQ(visible(), 0u);
    holder.transform().setPosition({0, 0, 0});
    EXPECT_EQ(visible(), 1u) << "moved with its parent";
    // Centred on x 40, a width of 80 reaches from 0 to 80.
    grown.gameObject().getComponent<BoxCollider>()->setSize({80, 1, 1});
    EXPECT_EQ(visible(), 2u) << "its collider reaches into view";
    stretched.size = {80, 1, 1};
    // size is a plain field, so the visual cannot notice the write; without this call the old
    // bounds would go on hiding it.
    stretched.boundsChanged();
    EXPECT_EQ(visible(), 3u) << "its own size, announced";
    // Centred on y 30, a height of 58 reaches down to y 1.
    turned.gameObject().getComponent<BoxCollider>()->setSize({1, 58, 1});
    EXPECT_EQ(visible(), 4u);
    carried.gameObject().setActive(false);
    EXPECT_EQ(visible(), 3u);
}

TEST_F(SubmissionFixture, LineRendererDrawsOnlyWithPoints) {
    auto& line = world->createObject("Beam").addComponent<LineRenderer>();
    EXPECT_TRUE(frame().empty());
    line.setPositionCount(2);
    line.setPosition(0, {0, 1, 0});
    line.setPosition(1, {20, 1, 0});
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    // One segment is a quad made of two triangles.
    EXPECT_EQ(draws[0].vertices.size(), 6u);
    EXPECT_EQ(draws[0].blend, BlendMode::Additive);
    line.setPositionCount(0);
    EXPECT_TRUE(frame().empty());
}

TEST_F(SubmissionFixture, InactiveAndUnknownSpritesDrawNothing) {
    // An unknown name leaves an active renderer with nothing to draw.
    sprite("missing", "NoSuchSprite", "Default", 0);
    sprite("hidden", "Lantern", "Default", 0).gameObject().setActive(false);
    EXPECT_TRUE(frame().empty());
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST_F(SubmissionFixture, ShapesViewDrawsColliderOutlinesAndDebugLinesForTheirTime) {
    world->createObject("Box").addComponent<BoxCollider>();
    DebugOverlay::of(*world);
    DebugDraw& debug = DebugDraw::of(*world);
    debug.line({0, 0, 0}, {1, 1, 0}, Color::red());
    EXPECT_TRUE(frame().empty()) << "hidden until the shapes view is on";
    debug.setVisible(true);
    // The line added while hidden is not among those counted below. This one is given 0.05 s,
    // about three frames.
    debug.line({0, 0, 0}, {1, 1, 0}, Color::red(), 0.05f);
    const auto& draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), (4u + 1u) * 6u) << "four box edges and the ray";
    frame();
    frame();
    frame();
    // This is the fifth frame since the ray was added; the four before it took about 0.067 s, more
    // than its 0.05 s.
    EXPECT_EQ(frame().at(0).vertices.size(), 4u * 6u) << "the ray's time is up";
}

}  // namespace
}  // namespace qm
