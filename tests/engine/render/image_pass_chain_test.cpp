/*
 * Checks the route a camera's image takes through the image passes on its object, by reading the
 * blits that a recording backend logs. The test passes sit beside the camera and call
 * Graphics::blit from onRenderImage(). blits() runs one frame and returns its copies with target
 * ids turned into letters, which the tests compare with the expected chain. A change to the passes
 * therefore shows in the next call of blits().
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "support/test_world.h"

namespace qm {
namespace {

// An image pass that draws through a material of the named shader, or copies without one.
class TestPass final : public Component {
    QM_COMPONENT(TestPass)

public:
    std::string shaderName;
    // Borrowed and may be null; it receives the source and target ids of each call, and must
    // outlive the frames that run the pass.
    std::vector<std::pair<std::uint64_t, std::uint64_t>>* seen = nullptr;
    bool hasImagePass() const override { return true; }
    void onRenderImage(RenderTexture& src, RenderTexture& dst) override {
        if (seen) seen->push_back({src.id(), dst.id()});
        if (shaderName.empty()) {
            Graphics::blit(src, dst);
            return;
        }
        // Made on the first draw and kept, so a shaderName changed after that has no effect.
        if (!material) material = std::make_unique<Material>(Renderer::of(world()).shaders().find(shaderName));
        material->setFloat("_Brightness", 1.2f);
        Graphics::blit(src, dst, material.get());
    }
    std::unique_ptr<Material> material;
};

struct PassFixture : ::testing::Test {
    std::unique_ptr<World> world = test::makeWorld();
    RecordingRenderBackend* backend = nullptr;
    GameObject* cameraObject = nullptr;

    void SetUp() override {
        // The bare pointer is taken before the renderer gets the ownership, and is good for as
        // long as the world keeps that renderer.
        auto owned = std::make_unique<RecordingRenderBackend>();
        backend = owned.get();
        backend->unsupportedShaders = {"vignette"};
        world->addSystem(std::make_unique<Renderer>(std::move(owned)));
        cameraObject = &world->createObject("Main Camera");
        cameraObject->addComponent<Camera>();
    }
    // The blit lines of one rendered frame, with target ids replaced by A, B and screen.
    std::vector<std::string> blits() {
        backend->clearLog();
        world->runFrame(1.0 / 60.0);
        std::vector<std::string> out;
        std::map<std::string, std::string> names;
        for (const std::string& line : backend->log()) {
            if (line.rfind("blit ", 0) != 0) continue;
            // For example "blit 7->9 copy" gives src 7, dst 9 and how "copy".
            std::string rest = line.substr(5);
            std::string src = rest.substr(0, rest.find("->"));
            std::string dst = rest.substr(rest.find("->") + 2, rest.find(' ') - rest.find("->") - 2);
            std::string how = rest.substr(rest.find(' ') + 1);
            auto name = [&](const std::string& id) {
                if (id == "screen") return id;
                // Letters go by first appearance. Since C++17 the right side is evaluated before
                // names[id] inserts, so the first id still sees an empty map and becomes A.
                if (!names.count(id)) names[id] = std::string(1, static_cast<char>('A' + names.size()));
                return names[id];
            };
            // Source and target are named in separate statements, so the letters are handed out in
            // a fixed order.
            std::string s = name(src);
            std::string d = name(dst);
            out.push_back(s + "->" + d + " " + how);
        }
        return out;
    }
};

TEST_F(PassFixture, WithoutPassesTheCameraImageGoesStraightToTheScreen) {
    // Drawn there directly: no target in between, no copy.
    EXPECT_EQ(blits(), (std::vector<std::string>{}));
    // A pass that is switched off leaves it so.
    auto& off = cameraObject->addComponent<TestPass>();
    off.setEnabled(false);
    EXPECT_EQ(blits(), (std::vector<std::string>{}));
    off.setEnabled(true);
    // The camera now draws into A, and even the last pass writes to a target, which is then copied
    // to the screen.
    EXPECT_EQ(blits(), (std::vector<std::string>{"A->B copy", "B->screen copy"}));
}

TEST_F(PassFixture, PassesRunInOrderPingPongingBetweenTwoTargets) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    auto& bright = cameraObject->addComponent<TestPass>();
    bright.shaderName = "brightness-saturation-contrast";
    bright.seen = &seen;
    auto& plain = cameraObject->addComponent<TestPass>();
    plain.seen = &seen;
    // Two passes need no third target: the second writes back into A, which the first has finished
    // reading.
    EXPECT_EQ(blits(), (std::vector<std::string>{"A->B brightness-saturation-contrast", "B->A copy", "A->screen copy"}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, seen[1].first) << "the second pass reads what the first wrote";
}

TEST_F(PassFixture, UnsupportedShaderOrDisabledPassFallsBackToPlainCopies) {
    auto& unsupported = cameraObject->addComponent<TestPass>();
    unsupported.shaderName = "vignette";
    auto& disabled = cameraObject->addComponent<TestPass>();
    disabled.shaderName = "brightness-saturation-contrast";
    disabled.setEnabled(false);
    EXPECT_FALSE(Renderer::of(*world).shaders().find("vignette")->isSupported());
    // The disabled pass adds no step and the unsupported shader's blit becomes a copy, so the two
    // blits of a single pass remain.
    EXPECT_EQ(blits(), (std::vector<std::string>{"A->B copy", "B->screen copy"}));
}

// Keeps its result in a target of its own, as an accumulation does.
class OwnTargetPass final : public Component {
    QM_COMPONENT(OwnTargetPass)

public:
    std::unique_ptr<RenderTexture> own = std::make_unique<RenderTexture>(8, 8);
    bool hasImagePass() const override { return true; }
    // The offered target stays unwritten, so imagePassResult() has to say where the image is.
    void onRenderImage(RenderTexture& src, RenderTexture&) override { Graphics::blit(src, *own); }
    RenderTexture* imagePassResult() override { return own.get(); }
};

TEST_F(PassFixture, APassKeepingItsResultIsReadFromItsTargetWhichNothingElseWrites) {
    cameraObject->addComponent<OwnTargetPass>();
    auto& after = cameraObject->addComponent<TestPass>();
    after.shaderName = "brightness-saturation-contrast";
    // This third pass shows which target comes round next: A, free since the first pass read it,
    // and not B, which must keep its image.
    cameraObject->addComponent<TestPass>();
    // A is the camera's target; B the pass's own; C the spare target.
    EXPECT_EQ(blits(), (std::vector<std::string>{"A->B copy", "B->C brightness-saturation-contrast", "C->A copy",
                                                 "A->screen copy"}));
}

TEST_F(PassFixture, PassesOnOtherObjectsAreNotPartOfTheChain) {
    // This object has no camera, so its pass does not run and the camera still draws straight to
    // the screen.
    world->createObject("Elsewhere").addComponent<TestPass>().shaderName = "brightness-saturation-contrast";
    EXPECT_EQ(blits(), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace qm
