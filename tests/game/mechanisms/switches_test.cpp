/*
 * Checks the volumes that switch machines on and off when the character enters them, and a button
 * that reacts to speed. A board places one switch of each kind in a row beside the machines it
 * drives; the tests teleport the character, or crates on other layers, into the volumes and out
 * again, then compare machine states, the volumes' on flags and the logged lines. A raised level
 * start must bring the volumes back to their armed state. The order in which the board adds its
 * switches matters, because expected results are listed by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_glow.h"
#include "game/mechanisms/button_collison.h"
#include "game/mechanisms/fire_manager.h"
#include "game/mechanisms/fire_switch.h"
#include "game/mechanisms/glow_manager.h"
#include "game/mechanisms/manager_switch.h"
#include "game/mechanisms/rain_switch.h"
#include "game/mechanisms/shoo_t.h"
#include "game/mechanisms/shoot_switch.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

// Creates an object with a single component. The default height of 30 parks machines far above the
// floor where the character is moved about.
template <class T>
T& addComponentAt(Scene& s, const std::string& name, qm::Vec3 at = {0.0f, 30.0f, 0.0f}) {
    qm::GameObject& go = s.world->createObject(name);
    go.transform().setPosition(at);
    return go.addComponent<T>();
}

// One switch of each kind, side by side from x = 4 in steps of 3, with their machines.
struct Board {
    FireManager* fire = nullptr;
    qm::GameObject* fireball = nullptr;
    qm::ParticleSystem* rain = nullptr;
    qm::ParticleSystem* otherRain = nullptr;
    ShooT* opened = nullptr;      // the opening switch's turret
    ShooT* alsoClosed = nullptr;  // in the opening switch's closeManager
    ShooT* closed = nullptr;      // in the closing switch's closeManager
    GlowManager* chain = nullptr;
    // Runs parallel to xs: the same index gives a switch and the x of its volume. Both grow only
    // in addSwitch, which keeps them in step.
    std::vector<TriggerSwitch*> switches;
    std::vector<float> xs;
};

// Places the rain at x = 40, far to the right of the last switch at x = 19, so that it does not
// fall on the character during the tests.
qm::ParticleSystem& addRain(Scene& s, const std::string& name, bool playing) {
    auto& rain = addComponentAt<qm::ParticleSystem>(s, name, {40.0f, 8.0f, 0.0f});
    rain.playOnAwake = playing;
    rain.emissionRate = 50.0f;
    return rain;
}

template <class T>
T& addSwitch(Scene& s, Board& b, const std::string& name) {
    // The position follows from the number of switches already added, so it must be worked out
    // before the push below. The first lands at 4 and the sixth at 4 + 3 x 5 = 19; volumes one
    // unit wide leave gaps of two, so the character is placed in one at a time.
    const float x = 4.0f + 3.0f * static_cast<float>(b.switches.size());
    T& sw = addVolume(s, name, {x, 1.0f, 0.0f}).addComponent<T>();
    b.switches.push_back(&sw);
    b.xs.push_back(x);
    return sw;
}

// Machines come first because the switches are given pointers to them. Adding or reordering a
// switch here shifts the xs and means updating the onAfterwards list in the test below.
Board makeBoard(Scene& s) {
    Board b;
    qm::World::CreationBatch batch(*s.world);
    b.fire = &addComponentAt<FireManager>(s, "Fire Row");
    b.fireball = &s.world->createObject("Fireball");
    b.fireball->transform().setPosition({50.0f, 1.0f, 0.0f});
    b.fire->bullet.emplace_back(b.fireball);
    b.rain = &addRain(s, "Rain", false);
    b.otherRain = &addRain(s, "Other Rain", true);
    b.opened = &addComponentAt<ShooT>(s, "Turret");
    b.alsoClosed = &addComponentAt<ShooT>(s, "Turret 2");
    b.closed = &addComponentAt<ShooT>(s, "Turret 3");
    b.chain = &addComponentAt<GlowManager>(s, "Chain");
    for (ShooT* turret : {b.opened, b.alsoClosed, b.closed}) turret->direction = {0.0f, 1.0f, 0.0f};  // at the sky

    addSwitch<FireSwitch>(s, b, "Fire Switch").manager = b.fire;
    addSwitch<RainSwitch>(s, b, "Rain Switch").manager = b.rain;
    auto& stopRain = addSwitch<RainSwitch>(s, b, "Rain Stop");
    stopRain.ToOpen = false;
    stopRain.manager = b.otherRain;  // a stopping switch's own rain is only stopped at level starts
    stopRain.closeManager.emplace_back(b.otherRain);
    auto& open = addSwitch<ShootSwitch>(s, b, "Turret On");
    open.manager = b.opened;
    open.closeManager.emplace_back(b.alsoClosed);
    auto& close = addSwitch<ShootSwitch>(s, b, "Turret Off");
    close.ToOpen = false;
    // This switch is given a closeManager but no manager, unlike the opening one, which gets both.
    close.closeManager.emplace_back(b.closed);
    addSwitch<ManagerSwitch>(s, b, "Chain Switch").manager.emplace_back(b.chain);
    return b;
}

// Each crate is created in the middle of a volume, so a switch that accepted its layer would fire.
// The checks at the end cover all crates at once: no line logged, volumes still on, machines
// unchanged.
TEST_F(LevelTest, ATriggerSwitchIgnoresEveryBodyOffThePlayerLayer) {
    scene = makeScene();
    Scene& s = *scene;
    Board b = makeBoard(s);
    steps(s, 1);
    // Set running so that the rain-stopping switch has something to stop; a rain already off would
    // hide a wrong trigger.
    b.otherRain->play();
    qm::LogCapture log;
    for (int layer : {0, 8, 30}) {
        for (float x : b.xs) {
            qm::GameObject& crate = addBody(s, {x, 1.0f, 0.0f}, layer);
            steps(s, 2);
            // Removed and followed by a step before the next crate, so no two crates are ever
            // present together.
            s.world->destroy(crate);
            steps(s, 1);
        }
    }
    EXPECT_FALSE(log.containsPrefix(qm::LogLevel::Info, "switch: "));
    for (TriggerSwitch* sw : b.switches) EXPECT_TRUE(sw->IsTriggerOn()) << sw->name();
    EXPECT_FALSE(b.fire->auto_);
    EXPECT_FALSE(b.rain->isEmitting());
    EXPECT_TRUE(b.otherRain->isEmitting());
    EXPECT_FALSE(b.opened->openshoot);
    EXPECT_FALSE(b.chain->auto_);
}

// Goes over the row twice and then raises a level start. The first pass shows what the switches
// do, the second which of them still respond, and the level start what is undone and what is left
// alone.
TEST_F(LevelTest, EachTriggerSwitchDrivesItsMachinesAndEveryLevelStartArmsItAgain) {
    scene = makeScene();
    Scene& s = *scene;
    Board b = makeBoard(s);
    steps(s, 1);
    // Both start on, so the closing switch has a visible effect on one, while the other proves
    // that the opening switch does not touch its closeManager on firing.
    b.alsoClosed->openshoot = true;
    b.closed->openshoot = true;
    qm::LogCapture log;
    for (float x : b.xs) {
        placeCharacter(s, x);
        steps(s, 2);
        // The character must leave before the next volume and before the next pass, since a switch
        // reacts to an entry. x = -6 lies outside the whole row.
        placeCharacter(s, -6.0f);
        steps(s, 2);
    }
    for (TriggerSwitch* sw : b.switches)
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "switch: " + sw->gameObject().path())) << sw->name();

    // What each did, and whether its volume stays on.
    EXPECT_TRUE(b.fire->auto_);
    EXPECT_TRUE(b.rain->isEmitting());
    EXPECT_FALSE(b.otherRain->isEmitting());
    EXPECT_TRUE(b.opened->openshoot);
    EXPECT_TRUE(b.alsoClosed->openshoot) << "an opening switch leaves its closeManager alone when it fires";
    EXPECT_FALSE(b.closed->openshoot);
    EXPECT_TRUE(b.chain->auto_);
    // In the order of makeBoard: fire, rain, rain stop, turret on, turret off, chain. Only index
    // 2, the rain stop, keeps its volume on after firing.
    const std::vector<bool> onAfterwards{false, false, true, false, false, false};
    for (std::size_t i = 0; i < b.switches.size(); ++i)
        EXPECT_EQ(b.switches[i]->IsTriggerOn(), onAfterwards[i]) << b.switches[i]->name();

    // The stopping rain switch fires on every entry; the spent ones stay quiet.
    log.clear();
    // Turned on again so that a second stop can be seen. With the log just cleared, the single
    // line expected after this pass must come from this switch.
    b.otherRain->play();
    for (float x : b.xs) {
        placeCharacter(s, x);
        steps(s, 2);
        placeCharacter(s, -6.0f);
        steps(s, 2);
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "switch: Rain Stop"));
    EXPECT_FALSE(b.otherRain->isEmitting());

    // A level start: every volume on, the started rain stopped and cleared, the turrets of
    // every closeManager off, the opened turret left as it is.
    ASSERT_GT(b.rain->particleCount(), 0);
    b.otherRain->play();
    // Only this turret needs turning on again, because the closing switch put it out; alsoClosed
    // has stayed on since the beginning of the test.
    b.closed->openshoot = true;
    raiseLevelStart();
    for (TriggerSwitch* sw : b.switches) EXPECT_TRUE(sw->IsTriggerOn()) << sw->name();
    EXPECT_FALSE(b.rain->isEmitting());
    EXPECT_EQ(b.rain->particleCount(), 0);
    EXPECT_FALSE(b.otherRain->isEmitting()) << "the stopping switch's manager is its own rain";
    EXPECT_TRUE(b.opened->openshoot);
    EXPECT_FALSE(b.alsoClosed->openshoot);
    EXPECT_FALSE(b.closed->openshoot);
    EXPECT_FALSE(b.fire->auto_);
    EXPECT_FALSE(b.chain->auto_);

    // And each can be fired again.
    log.clear();
    placeCharacter(s, b.xs[0]);
    steps(s, 2);
    EXPECT_TRUE(b.fire->auto_);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "switch: Fire Switch"));
}

// A speed button at x = 6 (a thin wall of a volume across the floor) that turns a bridge.
struct Button {
    buttonCollison* button = nullptr;
    qm::GameObject* bridge = nullptr;
    qm::SpriteGlow* glow = nullptr;
};

// The volume is 0.2 wide, from x = 5.9 to 6.1, and tall enough that a character running along the
// floor has to pass through it. The bridge is created unrotated; the 90 degrees found after the
// first step come from the button.
Button addButton(Scene& s) {
    Button b;
    qm::World::CreationBatch batch(*s.world);
    b.bridge = &s.world->createObject("Bridge");
    b.bridge->transform().setPosition({10.0f, 3.0f, 0.0f});
    qm::GameObject& go = addVolume(s, "Speed Button", {6.0f, 1.0f, 0.0f}, {0.2f, 2.0f, 1.0f});
    qm::GameObject& light = s.world->createObject("Light", &go.transform());
    b.glow = &light.addComponent<qm::SpriteGlow>();
    b.button = &go.addComponent<buttonCollison>();
    b.button->ControlObject = b.bridge;
    return b;
}

float zAngle(const qm::GameObject& go) { return go.transform().eulerAngles().z; }

TEST_F(LevelTest, ASpeedButtonNeedsMoreThanSevenAndStaysPressedUntilTheLevelStarts) {
    scene = makeScene();
    Scene& s = *scene;
    Button b = addButton(s);
    steps(s, 1);
    EXPECT_NEAR(zAngle(*b.bridge), 90.0f, 1e-3f) << "set up as a level start leaves it";
    // Kept to compare with after the level start, which has to restore this very colour.
    const qm::Color yellow = b.glow->glowColor;
    EXPECT_EQ(yellow, qm::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));

    qm::LogCapture log;
    // Starts a run one unit left of the button. The velocity is given after the placement and
    // directly before the step, so the character sets off with it.
    auto runAt = [&](float speed) {
        placeCharacter(s, 5.0f);
        s.player.collider->SetVelocity({speed, 0.0f});
        steps(s, 1);
    };
    for (float slow : {3.0f, 7.0f}) {
        runAt(slow);
        steps(s, 20);
        EXPECT_FALSE(b.button->anxia) << slow;
    }
    runAt(-7.0f);
    steps(s, 20);
    EXPECT_FALSE(b.button->anxia) << "speed is speed in either direction, and 7 is not enough";
    EXPECT_FALSE(log.containsPrefix(qm::LogLevel::Info, "switch: "));

    // At 18 units a second a step covers 0.36, so the four steps, one in runAt and three here, can
    // take the centre from 5 to about 6.44, past the button.
    runAt(18.0f);
    steps(s, 3);
    ASSERT_TRUE(b.button->anxia);
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "switch: Speed Button"));
    EXPECT_EQ(b.glow->glowColor, qm::Color(0.0f, 1.0f, 0.0f, 1.0f));
    // Pressing shifts the button by 0.4, from 6.0 to 6.4. A second press would shift it further,
    // which is what the repeated run below looks for.
    EXPECT_NEAR(b.button->transform().position().x, 6.4f, kTol);
    EXPECT_NEAR(zAngle(*b.bridge), 0.0f, 1e-3f);

    log.clear();
    runAt(18.0f);
    steps(s, 3);
    EXPECT_NEAR(b.button->transform().position().x, 6.4f, kTol) << "a pressed button ignores further hits";
    EXPECT_NEAR(zAngle(*b.bridge), 0.0f, 1e-3f);
    EXPECT_TRUE(log.lines().empty());

    // An angle that is neither the pressed 0 nor the resting 90. Ending at exactly 90 shows that
    // the level start sets the angle; a turn by a fixed amount would end elsewhere, such as 135.
    b.bridge->transform().setEulerAngles({0.0f, 0.0f, 45.0f});
    raiseLevelStart();
    EXPECT_FALSE(b.button->anxia);
    EXPECT_EQ(b.glow->glowColor, yellow);
    EXPECT_NEAR(b.button->transform().position().x, 6.0f, kTol);
    EXPECT_NEAR(zAngle(*b.bridge), 90.0f, 1e-3f);
}

}  // namespace
