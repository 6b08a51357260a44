// The screen passes on the camera and the sprite outline, drawn on the device-free backend:
// which blits run, through which shader, and what happens where the device cannot run them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/quality_settings.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/settings/settings_store.h"
#include "game/presentation/brightness_saturation_and_contrast.h"
#include "game/presentation/can_ying.h"
#include "game/presentation/sprite_outline.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace {

// The world owns the renderer and through it the backend, so `backend` and `camera` are borrowed
// pointers. They stay null until makeDevice() has run, which must happen before frame(), and a
// test that replaces `world` must call makeDevice() again to renew them.
struct ScreenEffectsTest : ::testing::Test {
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    qm::RecordingRenderBackend* backend = nullptr;
    qm::GameObject* camera = nullptr;

    // `unsupported` shaders fail to compile; `targets` false: no render targets at all.
    void makeDevice(std::vector<std::string> unsupported = {}, bool targets = true) {
        // The raw pointer is taken before ownership moves into the renderer, and both switches are
        // set before the renderer is built, so it never meets a backend with the default
        // abilities.
        auto owned = std::make_unique<qm::RecordingRenderBackend>();
        backend = owned.get();
        backend->unsupportedShaders = std::move(unsupported);
        backend->renderTargets = targets;
        world->addSystem(std::make_unique<qm::Renderer>(std::move(owned)));
        camera = &world->createObject("Main Camera");
        camera->addComponent<qm::Camera>();
    }
    // The blits of one frame: "<from>-><to> <shader>", targets named by first appearance
    // (the camera's own targets are "cam" and "spare").
    std::vector<std::string> frame() {
        // Without this the result would also hold the blits of earlier frames.
        backend->clearLog();
        world->runFrame(1.0 / 60.0);
        std::vector<std::string> out;
        std::map<std::string, std::string> names;
        // The map is local, so the letters start again at A on each call. The right side of the
        // assignment is evaluated before names[id] inserts the entry, so the first id sees size 0
        // and becomes "A", the second "B".
        auto name = [&](const std::string& id) {
            if (id == "screen") return id;
            if (!names.count(id)) names[id] = std::string(1, static_cast<char>('A' + names.size()));
            return names[id];
        };
        for (const std::string& line : backend->log()) {
            // rfind with position 0 can match only at the start of the line, which makes it a
            // prefix test.
            if (line.rfind("blit ", 0) != 0) continue;
            const std::size_t arrow = line.find("->");
            // The search starts at the arrow to pass over the space after "blit". For "blit
            // cam->spare copy" the arrow is at 8 and the space at 15, giving substr(5, 3) = "cam"
            // and substr(10, 5) = "spare".
            const std::size_t space = line.find(' ', arrow);
            // The source is named in a statement of its own before the target, so a first blit
            // reads A->B and not B->A.
            const std::string from = name(line.substr(5, arrow - 5));
            const std::string to = name(line.substr(arrow + 2, space - arrow - 2));
            out.push_back(from + "->" + to + " " + line.substr(space + 1));
        }
        return out;
    }
    using Blits = std::vector<std::string>;
};

TEST_F(ScreenEffectsTest, CheckShaderAndCreateMaterialKeepsAMatchingMaterialAndRefusesWhatCannotRun) {
    makeDevice({"vignette"});
    auto& pass = camera->addComponent<BrightnessSaturationAndContrast>();
    qm::Renderer& renderer = qm::Renderer::of(*world);
    // One slot goes through all the calls below, so each of them meets what the call before left
    // in it.
    std::unique_ptr<qm::Material> held;
    EXPECT_EQ(pass.CheckShaderAndCreateMaterial(nullptr, held), nullptr);

    const auto bright = renderer.shaders().find("brightness-saturation-contrast");
    qm::Material* made = pass.CheckShaderAndCreateMaterial(bright, held);
    ASSERT_NE(made, nullptr);
    // The slot owns the material; the returned pointer only borrows it.
    EXPECT_EQ(made, held.get());
    EXPECT_EQ(made->shader(), bright);
    EXPECT_TRUE(made->hideAndDontSave);
    EXPECT_EQ(pass.CheckShaderAndCreateMaterial(bright, held), made) << "the same shader keeps its material";

    const auto copy = renderer.shaders().find("copy");
    // The slot may have replaced its material here, so `made` is not read again.
    qm::Material* other = pass.CheckShaderAndCreateMaterial(copy, held);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(held->shader(), copy) << "another shader gets a material of its own";

    // The slot still holds the copy material at this point, so a null slot afterwards shows that
    // it was emptied and not merely left unfilled.
    EXPECT_EQ(pass.CheckShaderAndCreateMaterial(renderer.shaders().find("vignette"), held), nullptr);
    EXPECT_EQ(held, nullptr) << "a shader the device cannot run leaves no material";
}

TEST_F(ScreenEffectsTest, BrightnessDrawsThroughItsShaderWithTheThreeFactorsAndStaysOutWhenNeutral) {
    makeDevice();
    auto& pass = camera->addComponent<BrightnessSaturationAndContrast>();
    EXPECT_EQ(frame(), (Blits{})) << "all factors 1: nothing to change, no pass, drawn straight to the screen";

    pass.SetBrightness(1.4f);
    pass.SetSaturation(0.5f);
    // 9 is above the limit of 3. The setter already limits the stored factor, and the material
    // below gets the same 3.
    pass.SetContrast(9.0f);
    EXPECT_EQ(pass.contrast, BrightnessSaturationAndContrast::kMaxFactor);
    EXPECT_EQ(frame(), (Blits{"A->B brightness-saturation-contrast", "B->screen copy"}));
    // The blit lines name the shader but not its values, so the factors are read from the material
    // itself.
    const qm::Material* m = pass.material();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->getFloat("_Brightness"), 1.4f);
    EXPECT_FLOAT_EQ(m->getFloat("_Saturation"), 0.5f);
    EXPECT_FLOAT_EQ(m->getFloat("_Contrast"), 3.0f);
}

TEST_F(ScreenEffectsTest, AShaderTheDeviceCannotRunOrThatIsMissingGivesAPlainCopyWithNoErrorEachFrame) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "unsupported");
        // The old backend, camera and pass go with the old world; makeDevice() then points the
        // fixture at new ones.
        world = qm::test::makeWorld();
        makeDevice({"brightness-saturation-contrast"});
        auto& pass = camera->addComponent<BrightnessSaturationAndContrast>();
        // In this round the pass asks for a name the renderer does not have, so the unsupported
        // list plays no part.
        if (missing) pass.briSatConShader = "no such shader";
        // A neutral pass would draw no blits at all, and the plain copy could not be told from a
        // pass that stayed out.
        pass.SetBrightness(0.6f);
        qm::LogCapture log;
        // Three frames with an empty log rule out a message on the first frame as well as one
        // repeated later.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), (Blits{"A->B copy", "B->screen copy"}));
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(pass.enabled());
    }
}

TEST_F(ScreenEffectsTest, ADeviceWithoutImageEffectsWarnsOnceAndTurnsThePassOff) {
    makeDevice({}, false);
    auto& pass = camera->addComponent<BrightnessSaturationAndContrast>();
    // The factor is not neutral, so the pass has a reason to draw and must find out that it
    // cannot.
    pass.SetBrightness(0.6f);
    qm::LogCapture log;
    // Several frames are needed to tell one warning from one per frame.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(pass.enabled());
    EXPECT_EQ(log.count(qm::LogLevel::Warning), 1);
    EXPECT_TRUE(log.contains(qm::LogLevel::Warning, "This platform does not support image effects or render textures."));
}

TEST_F(ScreenEffectsTest, TheStoredBrightnessOptionHoldsInEveryScene) {
    qm::test::TempDir dir;
    qm::SettingsStore store(dir.path() / "settings.json");
    store.setFloat("brightness", 1.6f);
    world->setSettings(&store);
    makeDevice();
    // The test leaves the pass's brightness alone, so the 1.6 checked below can only come from the
    // store.
    auto& pass = camera->addComponent<BrightnessSaturationAndContrast>();
    frame();
    EXPECT_FLOAT_EQ(pass.brightness, 1.6f);
    // The fixture's world would otherwise outlive the local store, which is destroyed when the
    // test body ends.
    world.reset();  // before the store it points at
}

TEST_F(ScreenEffectsTest, TheAfterImageBlendsEachFrameOverTheLastOnesWhereTheQualityAllows) {
    makeDevice();
    auto& pass = camera->addComponent<canYing>();
    // Out of range on purpose: after the first frame both the field and the material's _AccumAmt
    // must read 1.
    pass.blurAmount = 1.5f;
    // The first frame seeds the accumulation with the picture itself; the blend is the
    // pass's result, which goes on to the screen from where it was drawn.
    EXPECT_EQ(frame(), (Blits{"A->B copy", "A->C after-image", "C->screen copy"}));
    EXPECT_EQ(pass.blurAmount, 1.0f);
    ASSERT_NE(pass.GetMaterial(), nullptr);
    EXPECT_FLOAT_EQ(pass.GetMaterial()->getFloat("_AccumAmt"), 1.0f);
    EXPECT_TRUE(pass.GetMaterial()->hideAndDontSave);
    // Then each frame blends over the accumulation the frame before wrote.
    EXPECT_EQ(frame(), (Blits{"A->B after-image", "B->screen copy"}));
    ASSERT_NE(pass.GetAccumTexture(), nullptr);
    EXPECT_NE(pass.GetMaterial()->getRenderTexture("_AccumTex"), pass.GetAccumTexture())
        << "it reads the last frame's accumulation, never the one it writes";
    EXPECT_EQ(pass.GetAccumTexture()->depthBits(), 0);

    qm::QualitySettings::of(*world).setLevel(1);
    EXPECT_EQ(frame(), (Blits{}));
    qm::QualitySettings::of(*world).setLevel(2);
    // Three blits are the seeding copy, the blend and the copy to the screen, as in the very first
    // frame. Two would mean that the accumulation from before the switch was blended in again.
    EXPECT_EQ(frame().size(), 3u) << "back on, it starts again from the current picture";
}

TEST_F(ScreenEffectsTest, AnAfterImageShaderTheDeviceCannotRunLeavesThePictureAsItIs) {
    makeDevice({"after-image"});
    camera->addComponent<canYing>();
    qm::LogCapture log;
    // The blits of this first frame are not compared, but the log covers it together with the two
    // that follow.
    frame();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(frame(), (Blits{"A->B copy", "B->screen copy"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ScreenEffectsTest, TheOutlineIsWrittenIntoTheSpritesOwnValuesAndOffWhenDisabled) {
    makeDevice();
    qm::GameObject& go = world->createObject("Lantern");
    auto& sprite = go.addComponent<qm::SpriteRenderer>();
    // A value the outline does not own, set beforehand to show that writing the block keeps what
    // others put there.
    sprite.propertyBlock().setColor("_Tint", qm::Color::red());
    auto& outline = go.addComponent<SpriteOutline>();
    outline.color = qm::Color::yellow();
    // 40 must arrive in the block as kMaxOutlineSize.
    outline.outlineSize = 40;
    frame();
    // Being a reference, it also shows the change made by setEnabled() further down.
    const qm::MaterialPropertyBlock& values = sprite.propertyBlock();
    EXPECT_EQ(values.getFloat("_Outline"), 1.0f);
    EXPECT_EQ(values.getColor("_OutlineColor"), qm::Color::yellow());
    EXPECT_EQ(values.getFloat("_OutlineSize"), static_cast<float>(SpriteOutline::kMaxOutlineSize));
    EXPECT_EQ(values.getColor("_Tint"), qm::Color::red()) << "other values survive";
    // No frame runs after this, so switching the component off must itself clear _Outline.
    outline.setEnabled(false);
    EXPECT_EQ(values.getFloat("_Outline"), 0.0f);
    EXPECT_EQ(values.getColor("_Tint"), qm::Color::red());
}

}  // namespace
