/*
 * Builds small scenes as JSON and checks how they are dressed as landscape: which setting applies
 * at an x, which boxes count as solid ground, how far these reach, and what is drawn for them.
 * box(), marker() and region() write the JSON, load() puts it into the fixture's world, and map()
 * builds the scenery map from what is there, so load() has to come first. The tests that look at
 * draws also call drawWith() for a renderer and camera, then run a frame and measure it with
 * extentOf().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/log/log_capture.h"
#include "engine/render/box_visual.h"
#include "engine/render/camera.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/scenery_backdrop.h"
#include "engine/render/scenery_dressing.h"
#include "engine/render/scenery_map.h"
#include "support/test_world.h"

namespace qm {
namespace {

using nlohmann::json;

// A stone box on the solid layer from (x0, y0) to (x1, y1).
json box(const std::string& name, float x0, float y0, float x1, float y1, const char* style = "Stone") {
    // The corners become a centre and a size: (0, -1) to (50, 0) gives position (25, -0.5) and
    // size 50 x 1 x 1. Inside a region the position counts from the region's x.
    return {{"name", name},
            {"layer", "Level"},
            {"position", {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}},
            {"components", json::array({{{"type", "BoxCollider"}, {"size", {x1 - x0, y1 - y0, 1}}},
                                        {{"type", "BoxVisual"}, {"style", style}}})}};
}

json marker(const char* setting) { return {{"name", std::string("Setting: ") + setting}}; }

// A level-like root at x holding a marker and the given children.
json region(const std::string& name, float x, const char* setting, json children = json::array()) {
    // insert() works on JSON arrays and throws on other values, so anything else is replaced by an
    // empty list.
    if (!children.is_array()) children = json::array();
    children.insert(children.begin(), marker(setting));
    return {{"name", name}, {"position", {x, 0}}, {"children", children}};
}

struct SceneryFixture : ::testing::Test {
    std::unique_ptr<World> world;
    RecordingRenderBackend* backend = nullptr;

    void SetUp() override {
        WorldOptions options;
        // box() puts its objects on the layer called Level, so the project has to know that name
        // before a scene is loaded.
        options.project.layers[8] = "Level";
        world = test::makeWorld(std::move(options));
    }
    void load(json objects) {
        DataProblems problems;
        SceneLoader(*world, problems).loadSceneJson(json{{"objects", objects}}, "scenes/scenery.json");
        // The message is built only on failure, so front() is not reached with an empty list. A
        // failed ASSERT leaves load() but not the calling test.
        ASSERT_TRUE(problems.empty()) << problems.all().front().text();
    }
    SceneryMap& map() {
        SceneryMap& m = SceneryMap::of(*world);
        m.ensureBuilt(*world);
        return m;
    }
    const SceneryMap::Solid* solid(const std::string& name) {
        // The result points into the map's own list, so it must not be used once the world is
        // replaced; null means no solid has that name.
        for (const SceneryMap::Solid& s : map().solids())
            if (s.transform && s.transform->gameObject().name() == name) return &s;
        return nullptr;
    }
    void drawWith(Vec3 cameraAt) {
        auto owned = std::make_unique<RecordingRenderBackend>();
        // Null until now, so extentOf() may be called only after drawWith().
        backend = owned.get();
        world->addSystem(std::make_unique<Renderer>(std::move(owned)));
        GameObject& cam = world->createObject("Main Camera");
        cam.transform().setPosition(cameraAt);
        cam.addComponent<Camera>().orthographicSize = 8.0f;
    }
    // Lowest and highest y of the draws whose texture is `name`.
    bool extentOf(const std::string& name, float& lo, float& hi) const {
        // If no draw matches, lo stays above hi and the result is false.
        lo = 1e9f;
        hi = -1e9f;
        for (const DrawCall& d : backend->draws())
            if (d.texture && d.texture->name() == name)
                for (const Vertex& v : d.vertices) {
                    lo = std::min(lo, v.y);
                    hi = std::max(hi, v.y);
                }
        return lo <= hi;
    }
};

TEST_F(SceneryFixture, MarkersGiveRegionsTheirSettingAndUnknownWordsAreNamed) {
    // Has to exist before the loading and the map building, to catch the warning from whichever of
    // them gives it.
    LogCapture log;
    load({marker("canopy"),
          region("Level 1", 0, "forest", {box("Floor A", 0, -1, 50, 0)}),
          region("Level 2", 100, "caves", {box("Floor B", 0, -1, 50, 0)}),
          {{"name", "Level 3"}, {"position", {200, 0}}, {"children", {marker("swamp")}}}});
    EXPECT_TRUE(map().dressed());
    EXPECT_EQ(map().sceneryAt(50), Scenery::Forest);
    EXPECT_EQ(map().sceneryAt(150), Scenery::Caves);
    EXPECT_EQ(map().sceneryAt(-20), Scenery::Canopy);  // the scene's own outside the regions
    ASSERT_NE(solid("Floor B"), nullptr);
    EXPECT_EQ(solid("Floor B")->scenery, Scenery::Caves);
    EXPECT_TRUE(log.containsPrefix(LogLevel::Warning, "Level 3/Setting: swamp: unknown setting 'swamp'"));
}

TEST_F(SceneryFixture, ASceneWithoutMarkersIsNotDressed) {
    load({box("Floor", 0, -1, 50, 0)});
    EXPECT_FALSE(map().dressed());
    EXPECT_TRUE(map().solids().empty());
}

TEST_F(SceneryFixture, OnlyPlainStoneBoxesOutsideMechanismsAreDressed) {
    // A Wood style, a parent with a component, or an extra component of its own each rule a box
    // out, while a parent without components does not.
    json mover = box("On A Mover", 10, 2, 12, 3);
    json mechanism = {{"name", "Mechanism"},
                      {"components", json::array({{{"type", "Probe"}}})},
                      {"children", json::array({mover})}};
    json group = {{"name", "Group"}, {"children", json::array({box("In A Group", 20, 2, 22, 3)})}};
    json moving = box("Moving", 30, 2, 32, 3);
    moving["components"].push_back({{"type", "Probe"}});
    load({region("Level", 0, "forest",
                 {box("Floor", 0, -1, 50, 0), box("Planks", 40, 2, 42, 3, "Wood"), mechanism, group, moving})});
    EXPECT_NE(solid("Floor"), nullptr);
    EXPECT_NE(solid("In A Group"), nullptr);
    EXPECT_EQ(solid("Planks"), nullptr);
    EXPECT_EQ(solid("On A Mover"), nullptr);
    EXPECT_EQ(solid("Moving"), nullptr);
}

// Which faces of the box "P" reach to the view's edges, among outer walls at x -20 and 60.
TEST_F(SceneryFixture, ReachesFollowWhatLiesAroundABox) {
    struct Case {
        const char* what;
        const char* setting;
        std::vector<json> boxes;
        bool down;
        bool up;
    };
    // In the caves a roof 3 units thick reaches up and a slab 1 unit thick does not. In the canopy
    // a piece 10 wide and 1 high hangs, while one 3 wide and 5 high goes down. Over the pit from x
    // 10 to 20, P at y 3 floats, but P level with the floor is ground.
    const std::vector<Case> cases = {
        {"ground reaches down", "forest", {box("P", 0, -1, 10, 0)}, true, false},
        {"a platform over the floor stays up", "forest", {box("Floor", -19, -1, 59, 0), box("P", 2, 3, 4, 3.5f)}, false,
         false},
        {"a ledge over a pit floats", "forest",
         {box("L", -19, -1, 10, 0), box("R", 20, -1, 59, 0), box("P", 13, 3, 17, 3.5f)}, false, false},
        {"an island in a pit is ground", "forest",
         {box("L", -19, -1, 10, 0), box("R", 20, -1, 59, 0), box("P", 13, -1, 17, 0)}, true, false},
        {"a thick cave roof reaches up", "caves", {box("P", 0, 6, 30, 9)}, true, true},
        {"a thin cave slab does not", "caves", {box("P", 0, 6, 30, 7)}, true, false},
        {"a canopy branch hangs in the air", "canopy", {box("P", 0, -1, 10, 0)}, false, false},
        {"a canopy trunk reaches down", "canopy", {box("P", 0, -1, 3, 4)}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run this once for the test; running it again gives each case a fresh
        // world, with no boxes left from the last one.
        SetUp();
        json children = json::array({box("West", -20, -1, -19, 40), box("East", 59, -1, 60, 40)});
        for (const json& b : c.boxes) children.push_back(b);
        load({region("Level", 0, c.setting, children)});
        const SceneryMap::Solid* p = solid("P");
        ASSERT_NE(p, nullptr);
        // down and up are lists of stretches, empty where that face does not reach out.
        EXPECT_EQ(!p->down.empty(), c.down);
        EXPECT_EQ(!p->up.empty(), c.up);
        EXPECT_FALSE(p->left || p->right);
        EXPECT_TRUE(solid("West")->left);
        EXPECT_TRUE(solid("East")->right);
    }
}

TEST_F(SceneryFixture, ABoxOnTopOfAnotherReachesDownBesideItOnly) {
    load({region("Level", 0, "forest",
                 {box("West", -20, -1, -19, 40), box("East", 59, -1, 60, 40), box("Shelf", 0, 2, 10, 3),
                  box("Post", 4, -1, 6, 0)})});
    const SceneryMap::Solid* shelf = solid("Shelf");
    ASSERT_NE(shelf, nullptr);
    // The post from 4 to 6 splits the shelf's underside from 0 to 10 into 0 to 4 and 6 to 10,
    // listed from left to right.
    ASSERT_EQ(shelf->down.size(), 2u);
    EXPECT_FLOAT_EQ(shelf->down[0].b, 4.0f);
    EXPECT_FLOAT_EQ(shelf->down[1].a, 6.0f);
}

TEST_F(SceneryFixture, HeadlessRunsReadNothingAndLeaveTheBoxesAlone) {
    // There is no drawWith() here: without a renderer the components must not build the map or
    // take over the boxes, even after five frames.
    load({region("Level", 0, "forest", {box("Floor", 0, -1, 50, 0)})});
    GameObject& scenery = world->createObject("Scenery");
    scenery.addComponent<SceneryDressing>();
    scenery.addComponent<SceneryBackdrop>();
    test::stepFrames(*world, 5);
    EXPECT_FALSE(SceneryMap::of(*world).built());
    EXPECT_FALSE(world->find("Level/Floor")->getComponent<BoxVisual>()->drawnElsewhere());
}

TEST_F(SceneryFixture, GroundIsDrawnDownToTheViewsBottomInPlaceOfItsBox) {
    load({region("Level", 0, "caves", {box("Floor", -40, -1, 40, 0)})});
    drawWith({0, 0, -10});
    GameObject& scenery = world->createObject("Scenery");
    scenery.addComponent<SceneryDressing>();
    world->runFrame(1.0 / 60.0);
    EXPECT_TRUE(world->find("Level/Floor")->getComponent<BoxVisual>()->drawnElsewhere());
    float lo = 0, hi = 0;
    // The box itself ends at y -1, so anything lower comes from extending the ground.
    ASSERT_TRUE(extentOf("CaveRock", lo, hi));
    EXPECT_LE(lo, -8.0f);  // the view's bottom edge
    EXPECT_FLOAT_EQ(hi, 0.0f);
    ASSERT_TRUE(extentOf("CaveTop", lo, hi));  // the floor's open top is edged
    EXPECT_GT(hi, 0.0f);
    // Switched off, the boxes draw themselves again.
    scenery.getComponent<SceneryDressing>()->setEnabled(false);
    // No frame runs in between, so disabling has to hand the boxes back at once.
    EXPECT_FALSE(world->find("Level/Floor")->getComponent<BoxVisual>()->drawnElsewhere());
}

TEST_F(SceneryFixture, TheBackdropFillsTheViewWhereverTheCameraIs) {
    load({region("Level 1", 0, "forest"), region("Level 2", 100, "canopy")});
    drawWith({0, 0, -10});
    world->createObject("Scenery").addComponent<SceneryBackdrop>();
    Camera* camera = world->findObjectOfType<Camera>();
    // Heights of 0, -300 and 400 take the view, which spans 8 units up and down, far from the
    // scene. The sideways extent is not measured.
    for (Vec3 at : {Vec3{10, 0, -10}, Vec3{10, -300, -10}, Vec3{150, 400, -10}}) {
        SCOPED_TRACE(at.y);
        camera->transform().setPosition(at);
        world->runFrame(1.0 / 60.0);
        float lo = 0, hi = 0;
        ASSERT_TRUE(extentOf("White", lo, hi));  // the sky
        EXPECT_LE(lo, at.y - 8.0f);
        EXPECT_GE(hi, at.y + 8.0f);
    }
}

TEST_F(SceneryFixture, BackdropsCrossFadeJustBeforeABorder) {
    load({region("Level 1", 0, "forest"), region("Level 2", 100, "caves")});
    auto& backdrop = world->createObject("Scenery").addComponent<SceneryBackdrop>();
    backdrop.blendWidth = 10.0f;
    // No frame runs in this test, so the map is built by hand before blendAt() is asked.
    map();
    struct Case {
        float x;
        Scenery first;
        Scenery second;
        float share;
    };
    // The border is at Level 2's x of 100 and the fade takes the 10 units before it: at 95 the
    // share is (95 - 90) / 10 = 0.5. Outside the fade both settings are the same and the share is
    // 0.
    for (const Case& c : {Case{50, Scenery::Forest, Scenery::Forest, 0.0f}, Case{95, Scenery::Forest, Scenery::Caves, 0.5f},
                          Case{101, Scenery::Caves, Scenery::Caves, 0.0f}}) {
        SCOPED_TRACE(c.x);
        const SceneryBackdrop::Blend b = backdrop.blendAt(c.x);
        EXPECT_EQ(b.first, c.first);
        EXPECT_EQ(b.second, c.second);
        EXPECT_NEAR(b.secondShare, c.share, 1e-4f);
    }
}

}  // namespace
}  // namespace qm
