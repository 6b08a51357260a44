/*
 * Checks what the UI hands to the render backend and how a video image advances. The drawing tests
 * build a small canvas from JSON, attach a renderer with a recording backend, run a frame, and
 * then read positions and colours from the recorded vertices. The video test needs no renderer and
 * only watches the sprite name as frames pass.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/recording_render_backend.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_video_player.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_test_support.h"

namespace qm {
namespace {

using nlohmann::json;

json image(const std::string& name, json position, json size, json extra = json::object()) {
    json c = {{"type", "UiImage"}};
    // Keys in extra are merged last, so they add to the image component or override it.
    c.update(extra);
    return {{"name", name}, {"position", position}, {"components", {{{"type", "UiRect"}, {"sizeDelta", size}}, c}}};
}

struct CanvasDrawTest : ::testing::Test {
    RecordingRenderBackend* backend = nullptr;

    void attachRenderer(test::UiWorld& ui) {
        auto owned = std::make_unique<RecordingRenderBackend>();
        // Taken before the move, since the renderer then owns the backend. The pointer is valid
        // only as long as the world in ui.
        backend = owned.get();
        ui.world->addSystem(std::make_unique<Renderer>(std::move(owned)));
        ui.world->createObject("Main Camera").addComponent<Camera>();
    }
    // The screen-pixel bounds of one draw.
    static Rect bounds(const DrawCall& d) {
        // Starts inverted, so the first vertex replaces both corners; the draw must therefore have
        // at least one vertex.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vertex& v : d.vertices) {
            lo = Vec2::min(lo, {v.x, v.y});
            hi = Vec2::max(hi, {v.x, v.y});
        }
        return Rect::fromMinMax(lo, hi);
    }
};

TEST_F(CanvasDrawTest, DrawsInHierarchyOrderInScreenPixelsAndGroupsFade) {
    test::UiWorld ui(json::array({test::canvas(
        {image("Back", {0, 0}, {400, 200}),
         {{"name", "Group"},
          {"components", {{{"type", "UiGroup"}, {"alpha", 0.5}}}},
          {"children", {image("Front", {-100, 50}, {100, 50}, {{"sprite", "White"}, {"color", {1, 0, 0, 1}}})}}}})}));
    attachRenderer(ui);
    ui.frame();
    std::vector<const DrawCall*> ui_draws;
    // A quad is two triangles, six vertices, so other draws are skipped.
    for (const DrawCall& d : backend->draws())
        if (!d.vertices.empty() && d.vertices.size() % 6 == 0) ui_draws.push_back(&d);
    ASSERT_EQ(ui_draws.size(), 2u);  // the plain quad, then the sprite (another texture)
    // The centre is at (640, 360): 640 - 200 gives 440 and 360 - 100 gives 260.
    EXPECT_EQ(bounds(*ui_draws[0]), (Rect{440, 260, 400, 200}));
    // y grows downwards on the screen: a box above the centre sits higher up.
    EXPECT_EQ(bounds(*ui_draws[1]), (Rect{490, 285, 100, 50}));
    // The sprite's own alpha of 1 times the group's 0.5.
    EXPECT_FLOAT_EQ(ui_draws[1]->vertices[0].a, 0.5f);
    EXPECT_FLOAT_EQ(ui_draws[1]->vertices[0].r, 1.0f);

    ui.get<UiGroup>("Canvas/Group").alpha = 0.0f;
    ui.frame();
    int quads = 0;
    for (const DrawCall& d : backend->draws()) quads += static_cast<int>(d.vertices.size()) / 6;
    // Only "Back" is left: a fully faded group emits no quads at all, rather than transparent
    // ones.
    EXPECT_EQ(quads, 1);
}

TEST_F(CanvasDrawTest, ASlicedImageKeepsItsBorderAtAnySize) {
    test::UiWorld ui(json::array({test::canvas(
        {image("Frame", {0, 0}, {600, 100}, {{"sprite", "White"}, {"imageType", "Sliced"}, {"sliceBorder", 2}, {"sliceScale", 10}})})}));
    attachRenderer(ui);
    ui.frame();
    const DrawCall* frame = nullptr;
    // A sliced image is a 3 x 3 grid, nine quads of six vertices, which makes 54.
    for (const DrawCall& d : backend->draws())
        if (d.texture && d.vertices.size() == 54) frame = &d;
    ASSERT_NE(frame, nullptr);
    // The bottom-left corner piece is 20 x 20 pixels however wide the box is.
    const Rect corner = Rect::fromMinMax({frame->vertices[0].x, frame->vertices[2].y}, {frame->vertices[2].x, frame->vertices[0].y});
    // A border of 2 times a scale of 10.
    EXPECT_FLOAT_EQ(corner.width, 20.0f);
    EXPECT_FLOAT_EQ(corner.height, 20.0f);
}

TEST(UiVideoPlayerTest, LoopsItsFramesOnRealTimeWhileTheGameIsPaused) {
    test::UiWorld ui(json::array({test::canvas(
        {{{"name", "Video"},
          {"components", {{{"type", "UiImage"}}, {{"type", "UiVideoPlayer"}, {"clip", "Menu"}, {"frameCount", 4}, {"framesPerSecond", 10}}}}}})}));
    // Stops game time, so only real time can advance the video.
    ui.world->time().setTimeScale(0.0f);
    auto& image = ui.get<UiImage>("Canvas/Video");
    ui.frame(6);  // 0.1 s
    EXPECT_EQ(image.sprite, "Menu_1");
    ui.frame(24);  // 0.4 s on: four frames later, round again
    EXPECT_EQ(image.sprite, "Menu_1");
    ui.get<UiVideoPlayer>("Canvas/Video").stop();
    // Half a second would be five more steps, from frame 1 to frame 2 of the four, so a player
    // still running would show up here.
    ui.frame(30);
    EXPECT_EQ(image.sprite, "Menu_1");
    EXPECT_FALSE(ui.get<UiVideoPlayer>("Canvas/Video").isPlaying());
}

}  // namespace
}  // namespace qm
