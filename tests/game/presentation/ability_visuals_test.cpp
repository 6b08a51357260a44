// The jetpack's pack, flame and fuel bar, and the dash aiming arrow, on a character built
// like the player prefab.
#include <gtest/gtest.h>

#include "../control/abilities/ability_test_scene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/control/dash_module.h"
#include "game/control/jetpack_module.h"
#include "game/presentation/dash_arrow.h"
#include "game/presentation/jetpack_visuals.h"

using namespace ability_test;

namespace {

// Sets up a character with a jetpack and a separate object that shows its state. The jetpack
// pointer stays null until a test has run some steps and looked the module up, and flyUntilUsed
// needs it set.
struct JetpackVisualsTest : AbilityTest {
    Character c;
    JetpackModule* jetpack = nullptr;
    JetpackVisuals* visuals = nullptr;
    qm::GameObject* model = nullptr;
    qm::GameObject* bar = nullptr;
    qm::SpriteRenderer* fill = nullptr;
    qm::SpriteRenderer* outline = nullptr;
    qm::Transform* scaler = nullptr;
    qm::ParticleSystem* flame = nullptr;

    JetpackVisualsTest() {
        collision_test::addBoxBelow(*world, {0.0f, 0.0f, 0.0f}, {400.0f, 1.0f, 1.0f}, "Floor");
        c = addCharacter(*world, {0.0f, 1.0f, 0.0f},
                         {module("JetpackModule", 50, "Jetpack",
                                 {{"m_JetpackForce", 90}, {"m_MaxUpwardsVelocity", 7}, {"m_MinUpwardsVelocity", -2},
                                  {"m_MaxFuel", 0.5}, {"m_FuelConsumptionRate", 1}, {"m_FuelRegenerationRate", 1},
                                  {"m_RefuelWhileTouchingGround", true}})});
        // Opened after the character exists, and kept open until the visuals have their
        // references, so that they awake with these fields filled.
        qm::World::CreationBatch batch(*world);
        model = &world->createObject("Model");
        flame = &world->createObject("Flame", &model->transform()).addComponent<qm::ParticleSystem>();
        // Without this the flame could emit from the start, and the check that it is off before
        // the first flight would say nothing about the visuals.
        flame->playOnAwake = false;
        bar = &world->createObject("Bar");
        outline = &world->createObject("Outline", &bar->transform()).addComponent<qm::SpriteRenderer>();
        scaler = &world->createObject("Scaler", &bar->transform()).transform();
        // The fill hangs under the scaler and the outline beside it, so scaling by the fuel left
        // shortens the fill and leaves the outline at full width.
        fill = &world->createObject("Fill", scaler).addComponent<qm::SpriteRenderer>();
        qm::GameObject& anchor = world->createObject("Anchor", &c.go->transform());
        // As a child of the character the anchor moves with it, and the bar, which is not a child,
        // has to be carried to x - 0.4 by the visuals.
        anchor.transform().setLocalPosition({-0.4f, 1.45f, 0.0f});
        visuals = &world->createObject("Visuals").addComponent<JetpackVisuals>();
        visuals->m_Character = c.controller;
        visuals->m_JetpackModel = model;
        visuals->m_JetpackParticles = flame;
        visuals->m_UIBarFill = fill;
        visuals->m_UIBarOutline = outline;
        visuals->m_UIBarScaler = scaler;
        visuals->m_UITransform = &bar->transform();
        visuals->m_UIAnchor = &anchor.transform();
        visuals->m_UIGradient.colorKeys = {{qm::Color::red(), 0.0f}, {qm::Color::blue(), 1.0f}};
    }
    // Lifts the character off the floor, where it would refuel, and holds Jump until some fuel is
    // gone, for at most 10 steps. It does not report running out of steps, so a caller that
    // depends on the fuel has to check it.
    void flyUntilUsed() {
        c.controller->SetPosition({0.0f, 20.0f, 0.0f});
        c.press("Jump");
        for (int i = 0; i < 10 && jetpack->GetFuelAs01Factor() == 1.0f; ++i) step(*world);
        c.release("Jump");
    }
};

TEST_F(JetpackVisualsTest, AFullBarFadesOutHalfASecondAfterFillingAndAnyUseShowsItAtOnce) {
    step(*world, 2);
    jetpack = c.module<JetpackModule>("Jetpack");
    ASSERT_EQ(visuals->GetJetpackModule(), jetpack);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(bar->activeSelf());
    // A full bar is hidden through its alpha while its object stays active. Switching the object
    // off is kept for a locked or missing jetpack.
    EXPECT_EQ(fill->color.a, 0.0f) << "full since start: hidden";
    EXPECT_EQ(outline->color.a, 0.0f);

    flyUntilUsed();
    ASSERT_LT(jetpack->GetFuelAs01Factor(), 1.0f);
    EXPECT_EQ(fill->color.a, 1.0f);
    EXPECT_EQ(outline->color, qm::Color::white());
    EXPECT_NEAR(scaler->localScale().x, jetpack->GetFuelAs01Factor(), 1e-6f);
    const qm::Color expected = visuals->m_UIGradient.evaluate(jetpack->GetFuelAs01Factor());
    EXPECT_NEAR(fill->color.b, expected.b, 1e-6f);
    EXPECT_NEAR(bar->transform().position().x, c.go->transform().position().x - 0.4f, 1e-4f);

    // Back on the ground it refills; the frame it is full the fade starts.
    for (int i = 0; i < 400 && jetpack->GetFuelAs01Factor() < 1.0f; ++i) step(*world);
    // The loop gives up after 400 steps, or 8 s, so this catches a jetpack that did not refill.
    // The equality is exact because a full tank reads as exactly 1.
    ASSERT_EQ(jetpack->GetFuelAs01Factor(), 1.0f);
    const float filled = visuals->GetLastFuelFullTime();
    EXPECT_NEAR(filled, world->time().time(), 1e-5f);
    EXPECT_EQ(fill->color.a, 1.0f);
    step(*world, 12);  // 0.24 s
    // The alpha falls by 2 a second from the moment of filling: after 0.24 s it is 1 - 0.48 =
    // 0.52, and after 0.48 s it is 0.04.
    EXPECT_NEAR(fill->color.a, 1.0f - 2.0f * (world->time().time() - filled), 1e-4f);
    EXPECT_GT(fill->color.a, 0.4f);
    step(*world, 12);  // 0.48 s
    EXPECT_GT(fill->color.a, 0.0f);
    step(*world);  // 0.5 s
    // The step times are summed in floating point, so the fade may end a hair above zero at 0.5 s.
    // Hence a small bound instead of equality.
    EXPECT_LT(fill->color.a, 1e-4f);
    EXPECT_LT(outline->color.a, 1e-4f);

    flyUntilUsed();
    EXPECT_EQ(fill->color.a, 1.0f) << "any use shows the bar again at once";
}

TEST_F(JetpackVisualsTest, TheFlameBurnsWhileTheJetpackRunsAndALockedOrMissingJetpackHidesItAll) {
    step(*world, 2);
    jetpack = c.module<JetpackModule>("Jetpack");
    EXPECT_FALSE(flame->isEmitting());
    c.controller->SetPosition({0.0f, 20.0f, 0.0f});
    c.press("Jump");
    step(*world, 2);
    // Makes sure the jetpack really is the running module, or the flame check would not be about
    // it.
    ASSERT_EQ(c.running(), "Jetpack");
    EXPECT_TRUE(flame->isEmitting());
    c.release("Jump");
    step(*world, 2);
    EXPECT_FALSE(flame->isEmitting());

    jetpack->SetLocked(true);
    // The lock shows up at the next update, so a step is needed before checking, and another one
    // after unlocking.
    step(*world);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    jetpack->SetLocked(false);
    step(*world);
    EXPECT_TRUE(model->activeSelf());

    // A character without the module: hidden, and nothing to read.
    freshWorld();
    // The fixture's members were built in the earlier world, so the rest of the test works with
    // objects created here.
    Character plain = addCharacter(*world, {0.0f, 1.0f, 0.0f}, {});
    qm::GameObject& pack = world->createObject("Pack");
    auto& lone = world->createObject("Visuals").addComponent<JetpackVisuals>();
    lone.m_Character = plain.controller;
    lone.m_JetpackModel = &pack;
    // The bar, the flame and the other references are left unset, so these steps also show that
    // the visuals can run without them when there is no module.
    step(*world, 2);
    EXPECT_EQ(lone.GetJetpackModule(), nullptr);
    EXPECT_FALSE(pack.activeSelf());
}

// Sets up a character with a dash and the pointer that shows its aim. Unlike the jetpack fixture,
// the constructor runs the first steps itself, so the module pointer is ready when a test begins.
struct DashArrowTest : AbilityTest {
    Character c;
    DashModule* dash = nullptr;
    DashArrow* arrow = nullptr;
    qm::GameObject* shown = nullptr;

    DashArrowTest() {
        collision_test::addBoxBelow(*world, {0.0f, 0.0f, 0.0f}, {400.0f, 1.0f, 1.0f}, "Floor");
        c = addCharacter(*world, {0.0f, 1.0f, 0.0f},
                         {module("DashModule", 85, "Dash", {{"m_DashStrength", 20}, {"m_DashCooldown", 0.2}})});
        shown = &world->createObject("Arrow", &c.go->transform());
        arrow = &world->createObject("Dash Arrow").addComponent<DashArrow>();
        // No batch is open here, so the fields are set after the component was created but before
        // the first step uses them.
        arrow->m_PlayerInput = c.input;
        arrow->m_ModuleManager = c.manager;
        arrow->m_Arrow = shown;
        arrow->m_MaxLength = 2.5f;
        step(*world, 2);
        dash = c.module<DashModule>("Dash");
    }
};

TEST_F(DashArrowTest, ThePointerFollowsTheAimWhileADashCanStartAndHidesOtherwise) {
    holdMove(*world, c, {0.0f, 0.0f});
    EXPECT_FALSE(shown->activeSelf()) << "no aim past the threshold: no dash to start";

    holdMove(*world, c, {0.0f, 0.8f});
    ASSERT_TRUE(dash->CanStartDash());
    EXPECT_TRUE(shown->activeSelf());
    // The pointer's long axis is its local z, so aiming straight up turns forward to +y, and its
    // up side faces -z.
    const qm::Vec3 forward = shown->transform().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 1.0f, 1e-5f);
    EXPECT_NEAR(shown->transform().up().z, -1.0f, 1e-5f);
    // The length follows the strength of the aim: 2.5 * 0.8 = 2. The width stays at 1, so a weak
    // aim gives a shorter arrow, not a smaller one.
    EXPECT_NEAR(shown->transform().localScale().z, 2.5f * 0.8f, 1e-5f);
    EXPECT_EQ(shown->transform().localScale().x, 1.0f);

    dash->SetLocked(true);
    step(*world);
    EXPECT_FALSE(shown->activeSelf()) << "a locked dash shows no aim";
    dash->SetLocked(false);
    step(*world);
    EXPECT_TRUE(shown->activeSelf());

    c.press("Dash");
    step(*world);
    c.release("Dash");
    // The aim is still held at 0.8, so the pointer goes because the dash is spent, not for lack of
    // an aim.
    step(*world);
    ASSERT_FALSE(dash->CanStartDash());
    EXPECT_FALSE(shown->activeSelf()) << "spent until the next landing";
}

}  // namespace
