#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_parameter.h"
#include "engine/animation/animation_state.h"
#include "engine/animation/animation_transition.h"
#include "engine/animation/clip_sampler.h"
#include "engine/core/component.h"

namespace qm {

enum class AnimationUpdateMode { Normal, UnscaledTime };
QM_ENUM_INFO(AnimationUpdateMode, {"Normal", 0}, {"UnscaledTime", 1})

// Plays named states on its object, driven from data: each state shows a clip (sprite
// frames, keyframed properties), parameters switch states through transitions, and events
// call named operations on the object's components. One layer, the base layer (0).
//
// Each update (or each advance(), when per-frame updating is off and the owner steps it by
// hand): the current state's time moves on; events whose normalised time was passed are
// sent; the pose is applied; then the first transition whose conditions hold (transitions
// from any state first, then the others, each in list order) switches to its target.
// The machine starts in `defaultState` (the first state when empty) when it awakes. It keeps
// its state across deactivation unless `restartWhenEnabled` is set, in which case every
// re-activation starts over as resetToDefault() does (cards and panels that replay their
// entry animation each time they are shown). A property that any state
// animates goes back to its value at the machine's start whenever a state begins that does
// not animate it, so no state leaves another's pose behind.
class AnimationStateMachine final : public Component {
    QM_COMPONENT(AnimationStateMachine)

public:
    // play(): start the state from its beginning unless it is the current state already.
    static constexpr float kFromStartUnlessCurrent = -std::numeric_limits<float>::infinity();

    struct StateInfo {
        int hash = 0;
        std::string name;
        // Time in the state over the state's length: passes 1 at the end, keeps growing
        // (one per loop for looping states).
        float normalizedTime = 0.0f;
        float length = 0.0f;
        bool loop = false;
        bool valid() const { return !name.empty(); }
    };

    // --- designer-tunable fields ---
    std::vector<AnimationState> states;
    std::vector<AnimationParameter> parameters;
    std::vector<AnimationTransition> transitions;
    std::string defaultState;
    float speed = 1.0f;
    bool perFrameUpdate = true;
    bool restartWhenEnabled = false;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;

    // The stable hash by which states are looked up.
    static int stringToHash(std::string_view name);
    // The hash of prefix + name, without building the joined string.
    static int stringToHash(std::string_view prefix, std::string_view name);

    int layerCount() const { return 1; }
    bool hasState(int layer, int stateHash) const;
    // Switches to a state (layer 0 only). With a normalised time the state jumps there even
    // when it is current; by default it starts from its beginning unless already current.
    // False, with nothing changed, for an unknown state or layer.
    bool play(int stateHash, int layer = 0, float normalizedTime = kFromStartUnlessCurrent);
    bool play(std::string_view stateName, float normalizedTime = kFromStartUnlessCurrent);
    StateInfo currentState(int layer = 0) const;
    bool isPlaying(std::string_view stateName) const;
    // Back to the default state, parameters at their starting values.
    void resetToDefault();

    // Parameters; an unknown name (or one of another type) logs a warning and reads 0 / false.
    bool hasParameter(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;

    // Moves time on by `seconds` (times `speed`), as one update does.
    void advance(float seconds);
    void setPerFrameUpdate(bool on) { perFrameUpdate = on; }

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    int findState(int hash) const;
    int findState(std::string_view name) const;
    void ensureStarted();
    void captureDefaults();
    void restoreDefaults();
    void ensureParameters() const;
    void enter(int index, float normalizedTime);
    float currentLength() const;
    float normalizedTime() const;
    void applyPose();
    std::vector<std::string> passedEvents(float before, float after, bool fromEntry) const;
    void sendEvents(const std::vector<std::string>& names);
    bool tryTransitions();
    bool transitionApplies(const AnimationTransition& t, bool anyState) const;
    bool conditionHolds(const AnimationCondition& c) const;
    void consumeTriggers(const AnimationTransition& t);
    // The slot of a parameter of the given type, or null (with the warning).
    float* slot(std::string_view name, ParameterType type, bool countsAsBool) const;

    int current_ = -1;
    float time_ = 0.0f;  // seconds of the state's clip, after both speeds
    bool started_ = false;
    bool disabled_ = false;  // switched off since it awoke: the next enable is a re-activation
    bool entered_ = false;  // the current state began this update: events at 0 are due
    std::uint64_t generation_ = 0;  // bumped on every state entry
    mutable std::vector<float> values_;
    struct AnimatedDefault {
        std::string path;
        AnimatedProperty property;
        float value;
    };
    ClipSampler sampler_;
    std::vector<AnimatedDefault> defaults_;
    std::set<std::string> unreceived_;  // events already reported as unhandled
};

}  // namespace qm
