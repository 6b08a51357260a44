/*
 * Checks the animation state machine and the simpler animation player by stepping time by hand and
 * reading back state, sprite, transform and colour. The fixture builds a world with one "Card"
 * object carrying a sprite renderer, an event receiver and the machine, and switches per-frame
 * updating off, so a state moves on through advance() alone. Tests fill in states, parameters and
 * transitions after the machine has awoken, then either call play(), which takes effect at once,
 * or set parameters, which are looked at in the next update. The last test takes its machine from
 * scene JSON instead.
 */
#include "engine/animation/animation_state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/core/world.h"
#include "engine/data/scene_loader.h"
#include "engine/log/log_capture.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_world.h"

namespace qm {
namespace {

// Records the animation events it receives; handles the names in `handles`.
class EventReceiver final : public Component {
    // Stands in for game code on the animated object. The name is recorded before the callback
    // runs, so `received` is complete even when the callback switches state.
    QM_COMPONENT(EventReceiver)

public:
    std::vector<std::string> received;
    // Names answered with true. An event that no receiver on the object answers this way is logged
    // as a warning.
    std::vector<std::string> handles;
    // Runs in the middle of the machine's update, which lets a test change state from inside an
    // event.
    std::function<void(std::string_view)> onEvent;

    bool onAnimationEvent(std::string_view name) override {
        received.emplace_back(name);
        if (onEvent) onEvent(name);
        for (const auto& h : handles)
            if (h == name) return true;
        return false;
    }
};

// A state of `frames` explicit sprite frames at 10 frames per second ("<name>_<i>").
AnimationState framesState(const std::string& name, int frames, bool loop) {
    // The length follows from the frame count: 4 frames at 10 per second last 0.4 s, so an advance
    // of 0.1 s is a quarter of that state.
    AnimationState s;
    s.name = name;
    for (int i = 0; i < frames; ++i) s.motion.frames.push_back(name + "_" + std::to_string(i));
    s.motion.framesPerSecond = 10.0f;
    s.motion.loop = loop;
    return s;
}

// An empty `from` makes the transition start from any state. With no conditions it depends on the
// exit time alone, which the caller switches on afterwards.
AnimationTransition transition(std::string from, std::string to, std::vector<AnimationCondition> conditions) {
    AnimationTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

// The threshold matters to the comparing modes such as Equals; If and IfNot are used here without
// one.
AnimationCondition condition(std::string parameter, ConditionMode mode, float threshold = 0.0f) {
    return {std::move(parameter), mode, threshold};
}

class StateMachineTest : public ::testing::Test {
protected:
    // The machine is added to an active object and so awakes before it has any states. Tests that
    // never call play() therefore need a first advance() to enter the default state.
    void SetUp() override {
        world = test::makeWorld();
        object = &world->createObject("Card");
        renderer = &object->addComponent<SpriteRenderer>();
        receiver = &object->addComponent<EventReceiver>();
        machine = &object->addComponent<AnimationStateMachine>();
        machine->perFrameUpdate = false;
    }

    // Owns the object and its components; the raw pointers below are valid only as long as this
    // world lives.
    std::unique_ptr<World> world;
    GameObject* object = nullptr;
    SpriteRenderer* renderer = nullptr;
    EventReceiver* receiver = nullptr;
    AnimationStateMachine* machine = nullptr;
};

TEST_F(StateMachineTest, StatesAreFoundByTheHashOfTheirNameOnTheBaseLayerOnly) {
    machine->states = {framesState("Idle", 2, true), framesState("Run", 4, true)};
    EXPECT_EQ(AnimationStateMachine::stringToHash("Run"), AnimationStateMachine::stringToHash(std::string("R") + "un"));
    EXPECT_NE(AnimationStateMachine::stringToHash("Run"), AnimationStateMachine::stringToHash("Idle"));
    EXPECT_TRUE(machine->hasState(0, AnimationStateMachine::stringToHash("Run")));
    // Layer 1 fails even for a known state, and the lower-case name below shows that the hash is
    // case-sensitive.
    EXPECT_FALSE(machine->hasState(1, AnimationStateMachine::stringToHash("Run")));
    EXPECT_FALSE(machine->hasState(0, AnimationStateMachine::stringToHash("run")));

    // Unknown states change nothing.
    ASSERT_TRUE(machine->play("Run"));
    EXPECT_FALSE(machine->play("Swim"));
    EXPECT_FALSE(machine->play(AnimationStateMachine::stringToHash("Idle"), 1));
    EXPECT_EQ(machine->currentState().name, "Run");
    EXPECT_EQ(machine->currentState().hash, AnimationStateMachine::stringToHash("Run"));
}

TEST_F(StateMachineTest, StartsInTheDefaultStateAndShowsItsFrames) {
    machine->states = {framesState("Idle", 2, true), framesState("Closed", 3, false)};
    machine->defaultState = "Closed";
    machine->advance(0.0f);  // the states arrived after awake: the first update enters the default
    EXPECT_EQ(machine->currentState().name, "Closed");
    EXPECT_EQ(renderer->spriteName(), "Closed_0");
    // 0.15 s at 10 frames per second is 1.5 frames, which rounds down to frame 1.
    machine->advance(0.15f);
    EXPECT_EQ(renderer->spriteName(), "Closed_1");
    machine->advance(1.0f);  // not looping: holds the last frame
    EXPECT_EQ(renderer->spriteName(), "Closed_2");
}

// Playing by name leaves a current state alone, so game code can repeat the call each frame
// without freezing the animation on its first frame. Passing a start time forces the restart.
TEST_F(StateMachineTest, PlayStartsFromTheBeginningUnlessTheStateIsCurrent) {
    machine->states = {framesState("Idle", 4, true), framesState("Run", 4, true)};
    machine->play("Run");
    machine->advance(0.2f);
    EXPECT_FLOAT_EQ(machine->currentState().normalizedTime, 0.5f);

    machine->play("Run");  // already playing: carries on
    EXPECT_FLOAT_EQ(machine->currentState().normalizedTime, 0.5f);
    machine->play(AnimationStateMachine::stringToHash("Run"), 0, 0.0f);  // explicit time: restarts
    EXPECT_FLOAT_EQ(machine->currentState().normalizedTime, 0.0f);
    EXPECT_EQ(renderer->spriteName(), "Run_0");

    // Moves Run off its start first, so the zero read after the switch can't be left over from the
    // restart above.
    machine->advance(0.1f);
    machine->play("Idle");
    EXPECT_EQ(machine->currentState().name, "Idle");
    EXPECT_FLOAT_EQ(machine->currentState().normalizedTime, 0.0f);
    EXPECT_EQ(renderer->spriteName(), "Idle_0");
}

// Normalised time is elapsed state time divided by length and is not wrapped: the whole part
// counts finished passes, the fraction is the place within the current one.
TEST_F(StateMachineTest, NormalisedTimeCountsLoopsAndFollowsBothSpeeds) {
    AnimationState hold = framesState("Hold", 5, false);  // 0.5 s
    hold.speed = 2.0f;
    machine->states = {framesState("Loop", 4, true), hold};  // Loop: 0.4 s
    machine->play("Loop");
    EXPECT_FLOAT_EQ(machine->currentState().length, 0.4f);
    machine->advance(1.05f);
    // 1.05 s / 0.4 s = 2.625, two full loops and 0.625 of a third. 0.625 x 4 frames = 2.5, hence
    // frame 2.
    EXPECT_NEAR(machine->currentState().normalizedTime, 2.625f, 1e-5f);
    EXPECT_EQ(renderer->spriteName(), "Loop_2");

    machine->play("Hold");
    machine->speed = 0.5f;
    machine->advance(0.25f);  // 0.25 x 0.5 x 2 = 0.25 s of a 0.5 s state
    EXPECT_NEAR(machine->currentState().normalizedTime, 0.5f, 1e-5f);
    machine->advance(1.0f);
    // Another 1.0 x 0.5 x 2 = 1 s adds two lengths of 0.5 s to the 0.5 already there.
    EXPECT_NEAR(machine->currentState().normalizedTime, 2.5f, 1e-5f);  // past the end, still counting
    EXPECT_FALSE(machine->currentState().loop);
}

TEST_F(StateMachineTest, IntegerAndBooleanParametersSwitchStates) {
    machine->states = {framesState("Normal", 1, true), framesState("Highlighted", 1, true),
                       framesState("Loading", 3, false)};
    // The third value is the starting value. State starts at 1, so the transition to Highlighted,
    // which asks for 2, does not fire in the first update.
    machine->parameters = {{"State", ParameterType::Int, 1}, {"load", ParameterType::Bool, 0}};
    machine->transitions = {
        transition("", "Loading", {condition("load", ConditionMode::If)}),
        transition("Normal", "Highlighted", {condition("State", ConditionMode::Equals, 2)}),
        transition("Highlighted", "Normal", {condition("State", ConditionMode::Equals, 1)}),
    };
    // No default state is named, so the first one in the list is entered.
    machine->advance(0.1f);
    EXPECT_EQ(machine->currentState().name, "Normal");
    EXPECT_EQ(machine->getInteger("State"), 1);

    machine->setInteger("State", 2);
    EXPECT_EQ(machine->currentState().name, "Normal");  // seen at the next update
    machine->advance(0.1f);
    EXPECT_EQ(machine->currentState().name, "Highlighted");
    machine->setInteger("State", 1);
    machine->advance(0.1f);
    EXPECT_EQ(machine->currentState().name, "Normal");

    // From any state, but not into itself over and over.
    machine->setBool("load", true);
    // The step that takes a transition does not count towards the new state: Loading is entered
    // here at 0, and the next 0.1 s of its 0.3 s gives one third. Entering it again while load
    // stays true would read 0 instead.
    machine->advance(0.1f);
    EXPECT_EQ(machine->currentState().name, "Loading");
    machine->advance(0.1f);
    EXPECT_NEAR(machine->currentState().normalizedTime, 1.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(machine->getBool("load"));
}

// A door-like cycle of four states. The boolean leaves the two resting states, while the two
// moving ones leave by themselves when their exit time is reached. The end events have to be sent
// before that exit transition, or leaving the state would swallow them.
TEST_F(StateMachineTest, BooleanOpenWithExitTimesCallsOpendThenClosed) {
    machine->states = {framesState("Closed", 1, true), framesState("Opening", 2, false), framesState("Open", 1, true),
                       framesState("Closing", 2, false)};
    machine->states[1].events = {{"Opend", 1.0f}};
    machine->states[3].events = {{"Closed", 1.0f}};
    machine->parameters = {{"Open", ParameterType::Bool, 0}};
    AnimationTransition opened = transition("Opening", "Open", {});
    opened.hasExitTime = true;
    AnimationTransition closed = transition("Closing", "Closed", {});
    closed.hasExitTime = true;
    machine->transitions = {transition("Closed", "Opening", {condition("Open", ConditionMode::If)}), opened,
                            transition("Open", "Closing", {condition("Open", ConditionMode::IfNot)}), closed};
    receiver->handles = {"Opend", "Closed"};

    machine->setBool("Open", true);
    // One update both enters Closed and takes the transition to Opening, since the parameter was
    // set beforehand. Opening then needs 0.2 s, reached by the two steps of 0.1 s that follow.
    machine->advance(0.05f);
    EXPECT_EQ(machine->currentState().name, "Opening");
    machine->advance(0.1f);
    EXPECT_TRUE(receiver->received.empty());  // halfway
    machine->advance(0.1f);
    EXPECT_EQ(receiver->received, std::vector<std::string>{"Opend"});
    EXPECT_EQ(machine->currentState().name, "Open");

    machine->setBool("Open", false);
    // Ten steps make 0.5 s, more than the 0.2 s of Closing. The surplus is spent in Closed, where
    // Open is false, so nothing opens again and each event stays single.
    for (int i = 0; i < 10; ++i) machine->advance(0.05f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"Opend", "Closed"}));
    EXPECT_EQ(machine->currentState().name, "Closed");
}

TEST_F(StateMachineTest, TriggersAreConsumedByTheTransitionTheyFire) {
    machine->states = {framesState("Idle", 1, true), framesState("Burst", 1, true)};
    machine->parameters = {{"Go", ParameterType::Trigger, 0}};
    machine->transitions = {transition("", "Burst", {condition("Go", ConditionMode::If)})};
    // With self transitions allowed, a trigger left set would restart Burst in every update. Only
    // its consumption can explain that the state runs on below.
    for (auto& t : machine->transitions) t.canTransitionToSelf = true;
    machine->setTrigger("Go");
    machine->advance(0.05f);
    EXPECT_EQ(machine->currentState().name, "Burst");
    EXPECT_FALSE(machine->getBool("Go"));
    machine->advance(0.05f);
    // Half of the 0.1 s state; a restart would have given 0.
    EXPECT_NEAR(machine->currentState().normalizedTime, 0.5f, 1e-5f);  // not restarted again
}

// Delivery does not stop at the first component that handles an event: both receivers get
// "animaOver", though only the second one answers true. That one answer is enough to avoid a
// warning.
TEST_F(StateMachineTest, EndEventsReachEveryComponentOncePerPassAndUnhandledOnesWarnOnce) {
    auto& second = object->addComponent<EventReceiver>();
    second.handles = {"animaOver"};
    machine->states = {framesState("Cover", 4, false), framesState("Spin", 2, true)};
    machine->states[0].events = {{"animaOver", 1.0f}};
    machine->states[1].events = {{"explosionEnd", 1.0f}, {"tick", 0.0f}};
    machine->play("Cover");
    // Cover lasts 0.4 s, so 0.39 s is just short of its end and the next 0.02 s crosses it.
    machine->advance(0.39f);
    EXPECT_TRUE(receiver->received.empty());
    machine->advance(0.02f);
    machine->advance(1.0f);  // past the end: not again
    EXPECT_EQ(receiver->received, std::vector<std::string>{"animaOver"});
    EXPECT_EQ(second.received, std::vector<std::string>{"animaOver"});

    LogCapture log;
    receiver->received.clear();
    machine->play("Spin");  // 0.2 s loop; "tick" at its start, "explosionEnd" at each end
    // 0.5 s is 2.5 passes of 0.2 s: starts at 0, 1 and 2 give three ticks, ends at 1 and 2 give
    // two explosionEnds. They arrive grouped in the order of the state's event list, not sorted by
    // time.
    machine->advance(0.5f);
    EXPECT_EQ(receiver->received, (std::vector<std::string>{"explosionEnd", "explosionEnd", "tick", "tick", "tick"}));
    // Five unhandled deliveries but two different names, so one warning for each name.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Animation event 'explosionEnd' on 'Card' has no receiver"));
}

// The 0.2 s step passes the end of A, which lasts 0.1 s, so the event and the exit transition fall
// due in the same update. The event goes first, and after its handler has played C the exit to B
// must no longer apply, or it would undo the game's choice.
TEST_F(StateMachineTest, AReceiverThatSwitchesStateWinsOverTheExitTransition) {
    machine->states = {framesState("A", 1, false), framesState("B", 1, true), framesState("C", 1, true)};
    machine->states[0].events = {{"done", 1.0f}};
    AnimationTransition exit = transition("A", "B", {});
    exit.hasExitTime = true;
    machine->transitions = {exit};
    receiver->handles = {"done"};
    receiver->onEvent = [this](std::string_view) { machine->play("C"); };
    machine->play("A");
    machine->advance(0.2f);
    EXPECT_EQ(machine->currentState().name, "C");
}

// Parameters can be read before the first update, with their starting values. Setting a missing
// one does not create it, so the read that follows is still false.
TEST_F(StateMachineTest, MissingParametersWarnAndReadAsZero) {
    machine->states = {framesState("Idle", 1, true)};
    machine->parameters = {{"State", ParameterType::Int, 3}};
    LogCapture log;
    machine->setBool("Open", true);
    EXPECT_FALSE(machine->getBool("Open"));
    EXPECT_EQ(machine->getInteger("State"), 3);
    EXPECT_FALSE(machine->getBool("State"));  // an integer is not a boolean
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Parameter 'Open' does not exist."));
    // One for the failed write, one for the failed read and one for reading an integer as a
    // boolean; repeated trouble with the same name is not merged.
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
}

TEST_F(StateMachineTest, CurvesDrivePositionScaleAndAlphaOfTheObjectAndItsChildren) {
    GameObject& child = world->createObject("Glow", &object->transform());
    auto& childRenderer = child.addComponent<SpriteRenderer>();
    AnimationState pop;
    pop.name = "Pop";
    pop.motion.loop = false;
    // An empty path animates the machine's own object, "Glow" its child of that name. At 0.5 s the
    // linear curves give 1 to 3 = 2, 0 to 2 = 1 and, for the child's alpha, 1 to 0 = 0.5.
    pop.motion.curves = {{"", AnimatedProperty::ScaleX, AnimationCurve::linear(0, 1, 1, 3)},
                         {"", AnimatedProperty::PositionY, AnimationCurve::linear(0, 0, 1, 2)},
                         {"Glow", AnimatedProperty::ColorAlpha, AnimationCurve::linear(0, 1, 1, 0)}};
    machine->states = {pop};
    machine->play("Pop");
    EXPECT_FLOAT_EQ(machine->currentState().length, 1.0f);  // from the curves
    machine->advance(0.5f);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(object->transform().localScale().y, 1.0f);  // not animated
    EXPECT_FLOAT_EQ(object->transform().localPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(childRenderer.color.a, 0.5f);
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
    // Far past the end of a clip that does not loop, the last curve value is held and not
    // extrapolated.
    machine->advance(5.0f);
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 3.0f);
}

// Without this a property moved by one state would stay moved in the next. The value restored is
// the one the object had before animation touched it, here a scale of 2 and not a plain 1.
TEST_F(StateMachineTest, AStateThatDoesNotAnimateAPropertyPutsItBackToItsStartingValue) {
    object->transform().setLocalScale({2.0f, 2.0f, 1.0f});
    AnimationState stretch = framesState("Sprint", 1, true);
    stretch.motion.curves = {{"", AnimatedProperty::ScaleX, AnimationCurve::constant(0, 1, 3.0f)},
                             {"", AnimatedProperty::ColorAlpha, AnimationCurve::constant(0, 1, 0.25f)}};
    machine->states = {framesState("Run", 1, true), stretch};
    machine->play("Sprint");
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.25f);
    machine->play("Run");
    EXPECT_EQ(object->transform().localScale(), Vec3(2.0f, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(renderer->color.a, 1.0f);
    // Animates the scale again so that the reset has something to put back.
    machine->play("Sprint");
    machine->resetToDefault();
    EXPECT_FLOAT_EQ(object->transform().localScale().x, 2.0f);
}

// Frames here take 0.02 s, so five make 0.1 s, and with a state of 1 s the normalised time equals
// the seconds played. At time scale 0 game time stands still, while unscaled time goes on and adds
// the second 0.1.
TEST_F(StateMachineTest, PerFrameUpdatingFollowsGameOrRealTime) {
    machine->states = {framesState("Idle", 10, true)};  // 1 s
    test::stepFrames(*world, 5);
    EXPECT_FLOAT_EQ(machine->currentState().normalizedTime, 0.0f);  // switched off

    machine->perFrameUpdate = true;
    test::stepFrames(*world, 5);
    EXPECT_NEAR(machine->currentState().normalizedTime, 0.1f, 1e-5f);
    world->time().setTimeScale(0.0f);
    test::stepFrames(*world, 5);
    EXPECT_NEAR(machine->currentState().normalizedTime, 0.1f, 1e-5f);
    machine->updateMode = AnimationUpdateMode::UnscaledTime;
    test::stepFrames(*world, 5);
    EXPECT_NEAR(machine->currentState().normalizedTime, 0.2f, 1e-5f);
}

// Deactivating the object keeps the running state. resetToDefault() goes back further than the
// state: parameters return to their starting values too, State from 4 to 0.
TEST_F(StateMachineTest, KeepsItsStateWhileInactiveAndResetsOnRequest) {
    machine->states = {framesState("Idle", 1, true), framesState("Run", 2, true)};
    machine->parameters = {{"State", ParameterType::Int, 0}};
    machine->play("Run");
    machine->setInteger("State", 4);
    object->setActive(false);
    object->setActive(true);
    EXPECT_EQ(machine->currentState().name, "Run");
    machine->resetToDefault();
    EXPECT_EQ(machine->currentState().name, "Idle");
    EXPECT_EQ(machine->getInteger("State"), 0);
}

// The opposite choice to the test above: each activation, of the object or of the component alone,
// enters the default state at time 0 and restores the parameters.
TEST_F(StateMachineTest, RestartsWhenActivatedAgainIfAskedTo) {
    machine->states = {framesState("Idle", 1, true), framesState("Run", 2, true)};
    machine->parameters = {{"State", ParameterType::Int, 1}};
    machine->restartWhenEnabled = true;
    machine->play("Run");
    machine->setInteger("State", 2);
    machine->advance(0.1f);
    object->setActive(false);
    EXPECT_EQ(machine->currentState().name, "Run");  // only the activation starts over
    object->setActive(true);
    EXPECT_EQ(machine->currentState().name, "Idle");
    EXPECT_FLOAT_EQ(machine->currentState().normalizedTime, 0.0f);
    EXPECT_EQ(machine->getInteger("State"), 1);

    machine->play("Run");  // a switched-off component counts as well
    machine->setEnabled(false);
    machine->setEnabled(true);
    EXPECT_EQ(machine->currentState().name, "Idle");
}

TEST(AnimationPlayerTest, AdvancesOnlyWhenSteppedWithPerFrameUpdatingOff) {
    auto world = test::makeWorld();
    GameObject& platform = world->createObject("Platform");
    auto& player = platform.addComponent<AnimationPlayer>();
    player.clip.loop = true;
    // 4 units in 2 s, so x is twice the clip time: 25 steps of 0.02 s are 0.5 s, giving x = 1 and
    // a normalised time of 0.25.
    player.clip.curves = {{"", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 2, 4)}};
    player.setPerFrameUpdate(false);
    test::stepFrames(*world, 10);
    EXPECT_FLOAT_EQ(platform.transform().position().x, 0.0f);
    for (int i = 0; i < 25; ++i) player.advance(0.02f);
    EXPECT_NEAR(platform.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(player.normalizedTime(), 0.25f, 1e-5f);
    // 2.5 s in a 2 s loop is 0.5 s, the same place as before; the new position shows without a
    // further step.
    player.setPlaybackTime(2.5f);  // loops
    EXPECT_NEAR(platform.transform().position().x, 1.0f, 1e-4f);

    player.setPerFrameUpdate(true);
    // Another 25 frames of 0.02 s take the clip from 0.5 s to 1.0 s, so x becomes 2.
    test::stepFrames(*world, 25);
    EXPECT_NEAR(platform.transform().position().x, 2.0f, 1e-3f);
}

TEST(AnimationDataTest, AStateMachineReadsFromASceneFileAndPlaysALibraryClip) {
    auto world = test::makeWorld();
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Moth", "components": [
        {"type": "SpriteRenderer"},
        {"type": "AnimationStateMachine", "defaultState": "Moth.Run", "perFrameUpdate": false,
         "parameters": [{"name": "State", "type": "Int", "value": 1}],
         "states": [{"name": "Moth.Idle", "clip": "Idle"},
                    {"name": "Moth.Run", "clip": "Run", "speed": 2,
                     "curves": [{"property": "ScaleY", "curve": {"keys": [[0, 1, 0, 0], [0.5, 1.2, 0, 0]]}}],
                     "events": [{"function": "stepped", "normalizedTime": 0.5}]}],
         "transitions": [{"from": "Moth.Run", "to": "Moth.Idle",
                          "conditions": [{"parameter": "State", "mode": "Greater", "threshold": 1}]}]}]}]})");
    DataProblems problems;
    // Here the states are known when the machine awakes, so the default state is current right
    // after loading, without an advance().
    SceneLoader(*world, problems).loadSceneJson(scene, "scenes/moth.json");
    ASSERT_TRUE(problems.empty()) << problems.all().front().text();
    auto* machine = world->find("Moth")->getComponent<AnimationStateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->currentState().name, "Moth.Run");
    EXPECT_FLOAT_EQ(machine->currentState().length, 0.5f);  // the library's 6 frames at 12 per second
    // The frames are named after the clip "Run", not after the state "Moth.Run" that plays it.
    EXPECT_EQ(world->find("Moth")->getComponent<SpriteRenderer>()->spriteName(), "Run_0");
    // Speed 2 turns 0.125 s into 0.25 s, half of the 0.5 s state. State is still 1, and Greater
    // than 1 is strict, so the transition waits for the 2 set below.
    machine->advance(0.125f);
    EXPECT_NEAR(machine->currentState().normalizedTime, 0.5f, 1e-5f);
    machine->setInteger("State", 2);
    machine->advance(0.01f);
    EXPECT_EQ(machine->currentState().name, "Moth.Idle");
}

}  // namespace
}  // namespace qm
