// Gamepad rumble: asked only while the stored vibration option is on, and by a hard landing.
#include "game/presentation/gamepad_rumble.h"

#include <gtest/gtest.h>

#include "../control/controller_test_scene.h"
#include "engine/input/input_devices.h"
#include "engine/settings/settings_store.h"
#include "game/presentation/hard_landing_rumble.h"
#include "support/temp_dir.h"

namespace {

// Rumble is checked by counting the requests that reach the input devices, since no real pad is
// attached. The fixture gives the world a settings store in a temporary directory and then fetches
// the world's devices. One test changes the stored option and calls the rumble functions directly;
// the other lets a simulated character land and watches the count.
struct RumbleTest : control_test::ControllerTest {
    qm::test::TempDir dir;
    qm::SettingsStore store{dir.path() / "settings.json"};
    qm::InputDevices* devices = nullptr;

    RumbleTest() {
        world->setSettings(&store);
        devices = &qm::InputDevices::of(*world);
    }
    // The store and its directory are destroyed before the base class's members, so the world,
    // which was given a pointer to the store, has to go first.
    ~RumbleTest() override { world.reset(); }
};

TEST_F(RumbleTest, TheVibrationOptionDecidesWhetherThePadsAreAsked) {
    struct Case {
        int stored;  // -1: never stored
        bool asked;
    };
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        // A stored 1 turns rumble off; 0 or no value leaves it on. The case without a value must
        // come first, because the store keeps what later cases write.
        if (c.stored >= 0) store.setInt("zhengdong", c.stored);
        const int before = devices->rumbleRequests();
        EXPECT_EQ(GamepadRumble::Death(*world), c.asked) << "stored " << c.stored;
        EXPECT_EQ(GamepadRumble::HardLanding(*world), c.asked);
        EXPECT_EQ(GamepadRumble::TakeOff(*world), c.asked);
        EXPECT_EQ(devices->rumbleRequests() - before, c.asked ? 3 : 0);
        EXPECT_EQ(devices->lastRumblePads(), 0) << "no pad here takes it";
    }

    // A world without input devices (a headless run) asks nothing.
    auto bare = collision_test::makeWorld();
    EXPECT_FALSE(GamepadRumble::Death(*bare));
}

TEST_F(RumbleTest, ALandingFromAFallOfAboutFiveUnitsRumblesAndAHopDoesNot) {
    collision_test::addFloor(*world);
    control_test::addManager(*world);
    auto rig = control_test::addCharacter(*world, {0.0f, 1.0f, 0.0f}, [](control_test::Rig<GroundedCharacterController>& r) {
        r.controller->m_Gravity = 40.0f;
        r.controller->m_JumpVelocity = 16.0f;
    });
    auto& rumble = world->createObject("Rumble").addComponent<HardLandingRumble>();
    rumble.m_Collider = rig.collider;
    // Under gravity 40 a fall of h lands at sqrt(80h), so 20 is reached from 5 units. The drop of
    // 6 below gives about 21.9.
    rumble.m_MinFallSpeed = 20.0f;
    control_test::step(*world, 5);
    // The count is taken after the character has settled, so only later landings matter.
    const int start = devices->rumbleRequests();

    // A jump lands at its take-off speed, 16: no rumble.
    rig.press();
    control_test::step(*world, 2);
    rig.release();
    control_test::step(*world, 60);
    ASSERT_TRUE(rig.collider->IsGrounded());
    EXPECT_EQ(devices->rumbleRequests(), start);

    // Dropped from 6 above the floor it lands at about 22.
    rig.controller->SetPosition({0.0f, 7.0f, 0.0f});
    control_test::step(*world, 40);
    ASSERT_TRUE(rig.collider->IsGrounded());
    EXPECT_EQ(devices->rumbleRequests(), start + 1);
}

}  // namespace
