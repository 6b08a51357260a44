/*
 * Checks PlayerInput, which keeps named buttons and directions and feeds them to character
 * controllers. Frames sample the devices and physics steps latch the button edges, so the tests
 * run the world through step() or runFrame() and then look the inputs up by name. Around that path
 * they cover failed lookups, building the inputs from the map's axes, the manager's inGame flag,
 * attaching a controller, and the overrides that replace device values.
 */
#include "game/input/player_input.h"

#include <gtest/gtest.h>

#include "../control/controller_test_scene.h"
#include "engine/log/log_capture.h"
#include "game/input/auto_runner_input_override.h"
#include "game/input/auto_runner_jump_override.h"
#include "game/input/direction_input.h"
#include "game/input/input_execution_order.h"

using namespace control_test;
using qm::Vec2;
using ElementType = InputElement::InputType;

namespace {

// Reads the jump button in every physics step, after the latch and before any controller.
class StepProbe final : public qm::Component {
    QM_COMPONENT(StepProbe)

public:
    PlayerInput* input = nullptr;
    int steps = 0, justPressed = 0, justReleased = 0;

    // Placed ahead of the latch, the probe would read the flags of the previous step.
    int executionOrder() const override { return InputExecutionOrder::kInputLatch + 1; }
    void physicsStep() override {
        ButtonInput* jump = input->GetButton("Jump");
        ++steps;
        // Adds the flag as 0 or 1, so the total counts the steps that saw an edge. An edge visible
        // for two steps would count twice and break the comparison with the number of taps.
        justPressed += jump->m_WasJustPressed;
        justReleased += jump->m_WasJustReleased;
    }
};

struct PlayerInputTest : ControllerTest {
    // The list is assigned while the creation batch is still open, since the batch closes when the
    // function returns. An empty list asks for the inputs to be built from the map's axes.
    PlayerInput& addInput(std::vector<InputElement> inputs = standardInputs()) {
        qm::World::CreationBatch batch(*world);
        PlayerInput& input = world->createObject("Player").addComponent<PlayerInput>();
        input.m_Inputs = std::move(inputs);
        return input;
    }
};

TEST_F(PlayerInputTest, LookupsOfMissingOrMistypedNamesLogAndReturnNone) {
    PlayerInput& input = addInput();
    qm::LogCapture log;
    // The valid lookups come first, so that the zero error count proves they log nothing.
    EXPECT_NE(input.GetButton("Jump"), nullptr);
    EXPECT_NE(input.GetDirectionInput("Move"), nullptr);
    EXPECT_EQ(log.count(qm::LogLevel::Error), 0);

    // A name of the other type and an unknown name give different messages, but both return null,
    // so callers must check the pointer.
    EXPECT_EQ(input.GetButton("Move"), nullptr);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Requested input Move is not of Button type but of Direction type."));
    EXPECT_EQ(input.GetDirectionInput("Jump"), nullptr);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Requested input Jump is not of Direction type but of Button type."));
    EXPECT_EQ(input.GetButton("Dash"), nullptr);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Requesting a button input that is not defined: Dash"));
    EXPECT_EQ(input.GetDirectionInput("Aim"), nullptr);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Requesting a Direction input that is not defined: Aim"));
    EXPECT_TRUE(input.DoesInputExist("Move"));
    EXPECT_FALSE(input.DoesInputExist("Dash"));
}

TEST_F(PlayerInputTest, TheFirstElementOfANameDecides) {
    std::vector<InputElement> inputs = standardInputs();
    // The lookup settles on the first element of the name, which is the standard Direction one.
    // Asking for a button therefore fails, although a Button element called Move follows it.
    inputs.push_back(element("Move", ElementType::Button));
    PlayerInput& input = addInput(std::move(inputs));
    qm::LogCapture log;
    EXPECT_EQ(input.GetButton("Move"), nullptr);
    EXPECT_EQ(input.GetDirectionInput("Move"), input.GetDirectionInput("Move"));  // created once, kept
}

TEST_F(PlayerInputTest, AnEmptyRegistryIsBuiltFromTheFacilitysAxesOneToThree) {
    struct Case {
        std::vector<const char*> axes;
        std::vector<std::pair<const char*, ElementType>> expected;
    };
    // Indices one to three count. In the first row Anything at index zero is passed over, MoveRL
    // becomes the direction Move, Jump and Jump1 become buttons, and Crouch at index four is left
    // out. In the second row MoveUD sits at index zero, so Dash is the one input left.
    const Case cases[] = {
        {{"Anything", "MoveRL", "Jump", "Jump1", "Crouch"},
         {{"Move", ElementType::Direction}, {"Jump", ElementType::Button}, {"Jump1", ElementType::Button}}},
        {{"MoveUD", "Dash"}, {{"Dash", ElementType::Button}}},  // fewer axes: fewer inputs
    };
    for (const Case& c : cases) {
        std::vector<qm::InputAxis> axes;
        for (const char* name : c.axes) axes.push_back({name, qm::InputAxis::kDefaultDeadZone, {}});
        addManager(*world);
        // The axes have to be in place before the step below, after which the list is expected to
        // be filled.
        qm::InputMap::of(*world).setAxes(std::move(axes));
        PlayerInput& input = addInput({});
        step(*world);
        ASSERT_EQ(input.m_Inputs.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(input.m_Inputs[i].m_Name, c.expected[i].first);
            EXPECT_EQ(input.m_Inputs[i].m_InputType, c.expected[i].second);
        }
        // The second row has no direction: its first element is Dash, and m_Inputs[1] would be out
        // of range.
        if (c.expected.front().second == ElementType::Direction) {
            const InputElement& move = input.m_Inputs.front();
            EXPECT_EQ(move.m_HorizontalAxisName, "MoveRL");
            EXPECT_EQ(move.m_VerticalAxisName, "MoveUD");
            EXPECT_FLOAT_EQ(move.m_DirectionThreshold, 0.6f);
            const InputElement& jump = input.m_Inputs[1];
            EXPECT_EQ(jump.m_ButtonName, "Jump");
            EXPECT_EQ(jump.m_DeviceInputType, ButtonInput::DeviceInputType::Button);
            EXPECT_EQ(jump.m_DeviceAxisRecognition, ButtonInput::DeviceAxisRecognition::PositiveOrNegative);
        }
        // Each row gets a new world, so the manager, axes and player of one row cannot affect the
        // next.
        world = collision_test::makeWorld();
    }
}

TEST_F(PlayerInputTest, NothingIsSampledOrLatchedOutsidePlay) {
    Manager m = addManager(*world, false);
    PlayerInput& input = addInput();
    // Jump goes down while inGame is false and stays held when play starts, which must not count
    // as a press later.
    qm::InputMap::of(*world).setScriptedButton("Jump", true);
    setMove(*world, {1.0f, 0.0f});
    step(*world, 3);
    EXPECT_FALSE(input.GetButton("Jump")->m_IsPressed);
    EXPECT_EQ(input.GetDirectionInput("Move")->m_ClampedInput, Vec2(0.0f, 0.0f));
    m.manager->inGame = true;
    step(*world, 2);
    EXPECT_FALSE(input.GetButton("Jump")->m_IsPressed);  // its press happened outside play
    // The step between release and press lets the released state be sampled, so that the second
    // press is a new one in play.
    qm::InputMap::of(*world).setScriptedButton("Jump", false);
    step(*world);
    qm::InputMap::of(*world).setScriptedButton("Jump", true);
    step(*world, 2);
    EXPECT_TRUE(input.GetButton("Jump")->m_IsPressed);
    // The joystick has not been touched since before play: unlike a button, a held direction needs
    // no new movement to be taken up.
    EXPECT_EQ(input.GetDirectionInput("Move")->m_ClampedInput, Vec2(1.0f, 0.0f));
    EXPECT_EQ(input.GetDirectionInput("Move")->m_Direction, DirectionInput::Direction::Right);
}

// A tap of one frame, every 0.25 s: whatever the frame rate, each reaches exactly one step
// as a press and one as a release.
TEST_F(PlayerInputTest, EveryPressReachesExactlyOneStepWhateverTheFrameRate) {
    // The frame rates lie on both sides of the 0.02 s physics step. At 240 Hz several frames pass
    // before a step, which could lose a tap; at 0.05 s one frame spans two or three steps, which
    // could report the same edge more than once.
    for (double frameDt : {1.0 / 240.0, 1.0 / 60.0, 1.0 / 45.0, 1.0 / 30.0, 0.05}) {
        SCOPED_TRACE(frameDt);
        world = collision_test::makeWorld();
        addManager(*world);
        PlayerInput& input = addInput();
        StepProbe* probe = nullptr;
        {
            qm::World::CreationBatch batch(*world);
            probe = &world->createObject("Probe").addComponent<StepProbe>();
            probe->input = &input;
        }
        qm::InputMap& map = qm::InputMap::of(*world);
        int taps = 0;
        double nextTap = 0.1;
        for (double t = 0.0; t < 3.0; t += frameDt) {
            // True for a single frame, because nextTap moves on at once. Even the longest frame,
            // 0.05 s, leaves several frames between taps for the release.
            const bool tap = t >= nextTap;
            if (tap) {
                nextTap += 0.25;
                ++taps;
            }
            map.setScriptedButton("Jump", tap);
            world->runFrame(frameDt);
        }
        map.setScriptedButton("Jump", false);
        // Lets the last edges through before counting. Ten frames at 240 Hz last about 0.042 s,
        // enough for two steps: one for a press and one for its release.
        for (int i = 0; i < 10; ++i) world->runFrame(frameDt);
        // Three seconds at 0.02 s give about 150 steps, so this confirms that the probe ran
        // throughout.
        EXPECT_GT(probe->steps, 100);
        EXPECT_EQ(probe->justPressed, taps);
        EXPECT_EQ(probe->justReleased, taps);
    }
}

TEST_F(PlayerInputTest, SetMoveDefaultNeutralisesTheDirectionAndClearsTheControllersMovement) {
    collision_test::addFloor(*world);
    addManager(*world);
    Rig<GroundedCharacterController> rig = addCharacter(*world, {0.0f, 1.0f, 0.0f});
    setMove(*world, {1.0f, 0.0f});
    step(*world, 2);
    ASSERT_EQ(rig.controller->GetInputMovement(), Vec2(1.0f, 0.0f));
    EXPECT_EQ(rig.controller->GetPlayerInput(), rig.input);  // attached itself at start
    qm::LogCapture log;
    rig.input->showDirect();
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "Right"));
    // The movement is held in two places, the direction input and the controller's own copy, and
    // both must be reset.
    rig.input->setMoveDefault();
    EXPECT_EQ(rig.input->GetDirectionInput("Move")->m_Direction, DirectionInput::Direction::Neutral);
    EXPECT_EQ(rig.controller->GetInputMovement(), Vec2(0.0f, 0.0f));
    // Writes the controller's copy directly. It lasts until the next step, as the joystick is
    // still scripted to (1, 0).
    rig.controller->setInputMovement({-0.5f, 0.0f});
    EXPECT_EQ(rig.controller->GetInputMovement(), Vec2(-0.5f, 0.0f));
    step(*world);  // the next frame's sample rewrites it
    EXPECT_EQ(rig.controller->GetInputMovement(), Vec2(1.0f, 0.0f));
}

TEST_F(PlayerInputTest, AGivenControllerIsAttachedAtOnce) {
    collision_test::addFloor(*world);
    addManager(*world);
    Rig<GroundedCharacterController> rig = addCharacter(*world, {0.0f, 1.0f, 0.0f});
    step(*world);
    PlayerInput& other = addInput();
    // The controller already belongs to the input of its own rig. This call moves it to the other
    // one, including its movement and jump inputs, with no step needed in between.
    other.SetCharacterControllerBase(rig.controller);
    EXPECT_EQ(other.GetCharacterControllerBase(), rig.controller);
    EXPECT_EQ(rig.controller->GetPlayerInput(), &other);
    EXPECT_EQ(rig.controller->GetMovementInput(), other.GetDirectionInput("Move"));
    EXPECT_EQ(rig.controller->GetJumpInput(), other.GetButton("Jump"));
}

TEST_F(PlayerInputTest, AutoRunnerOverridesDriveADirectionAndAButton) {
    addManager(*world);
    PlayerInput& input = addInput();
    AutoRunnerJumpOverride* jump = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        qm::GameObject& go = world->createObject("Runner");
        auto& run = go.addComponent<AutoRunnerInputOverride>();
        run.m_PlayerInput = &input;
        run.m_InputOverrideName = "Move";
        run.m_Direction = {3.0f, 0.0f};
        jump = &go.addComponent<AutoRunnerJumpOverride>();
        jump->m_PlayerInput = &input;
        jump->m_InputOverrideName = "Jump";
    }
    // The joystick points the opposite way, so the expected (1, 0) can come only from the
    // override, whose (3, 0) is normalised to length one.
    setMove(*world, {-1.0f, 0.0f});
    step(*world, 2);
    EXPECT_EQ(input.GetDirectionInput("Move")->m_ClampedInput, Vec2(1.0f, 0.0f));
    jump->GuiButtonDown();
    step(*world);
    EXPECT_TRUE(input.GetButton("Jump")->m_WasJustPressed);
    // Releasing the screen button ends the press but not the override, which stays in force with a
    // released value.
    jump->GuiButtonUp();
    step(*world);
    EXPECT_TRUE(input.GetButton("Jump")->m_WasJustReleased);
    qm::InputMap::of(*world).setScriptedButton("Jump", true);  // the device no longer counts
    step(*world, 2);
    EXPECT_FALSE(input.GetButton("Jump")->m_IsPressed);
}

}  // namespace
