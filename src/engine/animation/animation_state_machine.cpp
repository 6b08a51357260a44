/*
 * Runs named states on one object, which share a clock, the parameter values and the property
 * values found at the start. advance() is the centre: it starts the machine if needed, moves the
 * time, applies the pose, sends the events passed and then tries the transitions. Both play() and
 * the transitions switch through enter(), which raises `generation_`; by that number advance() and
 * sendEvents() notice that a receiver switched the state. Defaults have to be captured before the
 * first pose is applied, or animated values would be taken for the original ones.
 */
#include "engine/animation/animation_state_machine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/render/procedural/sprite_library.h"

namespace qm {

namespace {

// More passes of one event in a single update than this are dropped: a stall must not
// flood the receivers.
constexpr int kMaxEventRepeats = 8;

}  // namespace

int AnimationStateMachine::stringToHash(std::string_view name) { return stringToHash({}, name); }

// The hash runs on from one part into the next, so the parts "Ab" and "cd" give the same value as
// "Abcd".
int AnimationStateMachine::stringToHash(std::string_view prefix, std::string_view name) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::string_view part : {prefix, name})
        for (char c : part) {
            // The cast matters for bytes above 127: as a negative char they would flip the upper
            // bits too and change the hash.
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
    return static_cast<int>(h);
}

void AnimationStateMachine::visitFields(FieldVisitor& v) {
    v.field("states", states);
    v.field("parameters", parameters);
    v.field("transitions", transitions);
    v.field("defaultState", defaultState, "empty: the first state");
    v.field("speed", speed);
    v.field("perFrameUpdate", perFrameUpdate, "off: the owner advances it by hand");
    v.field("restartWhenEnabled", restartWhenEnabled,
            "on: back to the default state and starting parameters each time it is activated again");
    v.field("updateMode", updateMode);
}

void AnimationStateMachine::awake() { ensureStarted(); }

void AnimationStateMachine::onEnable() {
    if (disabled_ && restartWhenEnabled) resetToDefault();
    disabled_ = false;
}

void AnimationStateMachine::onDisable() { disabled_ = true; }

void AnimationStateMachine::update() {
    if (!perFrameUpdate) return;
    const Time& t = time();
    advance(updateMode == AnimationUpdateMode::UnscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

// --- states ---

int AnimationStateMachine::findState(int hash) const {
    // Names are hashed again on each call, so renamed or added states are found at once; if two
    // names share a hash, the first in the list wins.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (stringToHash(states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

int AnimationStateMachine::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool AnimationStateMachine::hasState(int layer, int stateHash) const {
    return layer == 0 && findState(stateHash) >= 0;
}

void AnimationStateMachine::ensureStarted() {
    // Without states there is nothing to enter yet; states set later start at the next update.
    if (started_ || states.empty()) return;
    started_ = true;
    ensureParameters();
    captureDefaults();
    int index = defaultState.empty() ? 0 : findState(defaultState);
    // The list is known not to be empty here, so falling back to index 0 is valid.
    if (index < 0 && !defaultState.empty()) {
        Log::warning("Animation state machine on '" + gameObject().path() + "' has no default state '" + defaultState +
                     "'");
        index = 0;
    }
    enter(index, 0.0f);
}

// Records one value for each path and property that the states' curves animate, read from the
// object as it stands now. It must therefore run while no state's pose is on the object.
void AnimationStateMachine::captureDefaults() {
    defaults_.clear();
    for (const AnimationState& state : states)
        for (const PropertyCurve& c : state.motion.curves) {
            bool known = false;
            for (const AnimatedDefault& d : defaults_) known = known || (d.path == c.path && d.property == c.property);
            float value = 0.0f;
            // A property that cannot be read, for instance because its path leads nowhere, gets no
            // entry, and restoreDefaults() then leaves it alone.
            if (!known && ClipSampler::read(gameObject(), c.path, c.property, value))
                defaults_.push_back({c.path, c.property, value});
        }
}

void AnimationStateMachine::restoreDefaults() {
    for (const AnimatedDefault& d : defaults_) ClipSampler::write(gameObject(), d.path, d.property, d.value);
}

// Defaults go back first and the new pose is applied last, so a property animated by both states
// ends at the new state's value. Entering the current state again is a full restart and raises
// `generation_` as well.
void AnimationStateMachine::enter(int index, float normalizedTime) {
    restoreDefaults();
    current_ = index;
    ++generation_;
    entered_ = normalizedTime <= 0.0f;
    // currentLength() reads `current_`, so the index has to be set before this. Entering a 2
    // second state at 0.25 starts it at 0.5 seconds.
    time_ = std::max(normalizedTime, 0.0f) * currentLength();
    // Without this, restarting the state on the frame shown last would skip setting the sprite,
    // even if other code had changed it meanwhile.
    sampler_.forget();
    applyPose();
}

bool AnimationStateMachine::play(int stateHash, int layer, float normalizedTime) {
    if (layer != 0) return false;
    const int index = findState(stateHash);
    if (index < 0) return false;
    // A call before awake() starts the machine here, and ensureStarted() then finds it started and
    // does not enter the default state over it.
    if (!started_) {
        started_ = true;  // an explicit play wins over the default state
        ensureParameters();
        captureDefaults();
    }
    // The marker is negative infinity, which compares exactly and cannot be mistaken for a real
    // position in the state.
    if (normalizedTime == kFromStartUnlessCurrent) {
        if (index == current_) return true;
        normalizedTime = 0.0f;
    }
    enter(index, normalizedTime);
    return true;
}

bool AnimationStateMachine::play(std::string_view stateName, float normalizedTime) {
    return play(stringToHash(stateName), 0, normalizedTime);
}

float AnimationStateMachine::currentLength() const {
    if (current_ < 0) return 0.0f;
    const AnimationClip& clip = states[static_cast<std::size_t>(current_)].motion;
    SpriteLibrary* library = clip.clip.empty() ? nullptr : &SpriteLibrary::of(world());
    return clip.duration(library);
}

float AnimationStateMachine::normalizedTime() const {
    const float length = currentLength();
    return length > 0.0f ? time_ / length : 0.0f;
}

AnimationStateMachine::StateInfo AnimationStateMachine::currentState(int layer) const {
    StateInfo info;
    // The info returned here has an empty name, so its valid() is false.
    if (layer != 0 || current_ < 0 || current_ >= static_cast<int>(states.size())) return info;
    const AnimationState& s = states[static_cast<std::size_t>(current_)];
    info.name = s.name;
    info.hash = stringToHash(s.name);
    info.length = currentLength();
    info.normalizedTime = normalizedTime();
    info.loop = s.motion.loop;
    return info;
}

bool AnimationStateMachine::isPlaying(std::string_view stateName) const {
    return current_ >= 0 && current_ < static_cast<int>(states.size()) &&
           states[static_cast<std::size_t>(current_)].name == stateName;
}

void AnimationStateMachine::resetToDefault() {
    restoreDefaults();  // so that the defaults taken again are the original ones
    // Emptying the list makes ensureParameters() fill it again from the starting values.
    values_.clear();
    started_ = false;
    current_ = -1;
    ensureStarted();
}

void AnimationStateMachine::applyPose() {
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    sampler_.apply(states[static_cast<std::size_t>(current_)].motion, gameObject(), time_);
}

// --- time, events, transitions ---

void AnimationStateMachine::advance(float seconds) {
    ensureStarted();
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const AnimationState& state = states[static_cast<std::size_t>(current_)];
    const float before = normalizedTime();
    const bool fromEntry = entered_;
    // Cleared before the events go out, so that a state entered by a receiver keeps its own flag
    // for the next advance().
    entered_ = false;
    time_ += std::max(seconds, 0.0f) * speed * state.speed;
    const float after = normalizedTime();
    const std::uint64_t generation = generation_;
    // Receivers see the object in its new pose, as events are sent only after this.
    applyPose();
    sendEvents(passedEvents(before, after, fromEntry));
    // A receiver may have switched the state; its choice stands for this update.
    if (generation != generation_) return;
    tryTransitions();
}

// Returns copies of the names, so the list stays intact when a receiver switches the state while
// they are being sent.
std::vector<std::string> AnimationStateMachine::passedEvents(float before, float after, bool fromEntry) const {
    std::vector<std::string> out;
    const AnimationState& state = states[static_cast<std::size_t>(current_)];
    for (const AnimationEvent& e : state.events) {
        const float at = e.normalizedTime;
        int count = 0;
        if (state.motion.loop) {
            // Passes of at, at + 1, at + 2, ... within (before, after]; at 0 the entry counts.
            count = static_cast<int>(std::floor(after - at) - std::floor(before - at));
            // The interval leaves out its start, so a step from 0 to 0.1 counts no pass of an
            // event at 0; the entry adds it.
            if (fromEntry && at == 0.0f && before == 0.0f) ++count;
        } else if ((before < at || (fromEntry && before == at)) && at <= after) {
            // Time keeps growing past the end, so an event at 1 is sent in the step that reaches 1
            // and not again in later ones.
            count = 1;
        }
        for (int i = 0; i < std::min(count, kMaxEventRepeats); ++i) out.push_back(e.function);
    }
    return out;
}

void AnimationStateMachine::sendEvents(const std::vector<std::string>& names) {
    // Once a receiver switches the state, the names still waiting belong to the state that was
    // left, and they are dropped.
    const std::uint64_t generation = generation_;
    for (const std::string& name : names) {
        // Receivers may add or remove components: walk handles, not the live list.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
        bool handled = false;
        // The call stands before `|| handled`, so the remaining components still receive the event
        // after one has handled it.
        for (const Ref<Component>& r : receivers)
            if (Component* c = r.get()) handled = c->onAnimationEvent(name) || handled;
        // insert() reports whether the name is new, which limits the warning to one per event
        // name.
        if (!handled && unreceived_.insert(name).second)
            Log::warning("Animation event '" + name + "' on '" + gameObject().path() + "' has no receiver");
        if (generation != generation_) return;
    }
}

// Takes at most one transition per call, so a chain of states whose conditions already hold moves
// on by one state per update.
bool AnimationStateMachine::tryTransitions() {
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        for (const AnimationTransition& t : transitions) {
            if (!transitionApplies(t, anyState)) continue;
            const int target = findState(t.to);
            // An unknown target is passed over before its triggers are reset, so a later
            // transition can still use them.
            if (target < 0) continue;
            consumeTriggers(t);
            enter(target, 0.0f);
            return true;
        }
    }
    return false;
}

bool AnimationStateMachine::transitionApplies(const AnimationTransition& t, bool anyState) const {
    const std::string& currentName = states[static_cast<std::size_t>(current_)].name;
    if (anyState) {
        if (!t.from.empty()) return false;
        // Without this check, a boolean that stays true would restart the state on each update. A
        // transition that names its source state is not held back by it.
        if (t.to == currentName && !t.canTransitionToSelf) return false;
    } else if (t.from != currentName) {
        return false;
    }
    // Time in a looping state is not wrapped, so an exit time of 0.5 still counts as reached at
    // 1.2.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire every update
    for (const AnimationCondition& c : t.conditions)
        if (!conditionHolds(c)) return false;
    return true;
}

bool AnimationStateMachine::conditionHolds(const AnimationCondition& c) const {
    const bool boolean = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
    ensureParameters();
    const float* v = nullptr;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == c.parameter) v = &values_[i];
    // A condition on an unknown parameter fails in every mode, IfNot included, and logs nothing.
    if (!v) return false;
    // For IfNot the right side is false, so a value of 0 gives false == false and the condition
    // holds.
    if (boolean) return (*v != 0.0f) == (c.mode == ConditionMode::If);
    switch (c.mode) {
        case ConditionMode::Greater: return *v > c.threshold;
        case ConditionMode::Less: return *v < c.threshold;
        case ConditionMode::Equals: return *v == c.threshold;
        case ConditionMode::NotEquals: return *v != c.threshold;
        default: return false;
    }
}

// Resets only the triggers named by the transition being taken; others stay set until a transition
// uses them or resetTrigger() is called.
void AnimationStateMachine::consumeTriggers(const AnimationTransition& t) {
    for (const AnimationCondition& c : t.conditions)
        for (std::size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == c.parameter && parameters[i].type == ParameterType::Trigger) values_[i] = 0.0f;
}

// --- parameters ---

void AnimationStateMachine::ensureParameters() const {
    // Equal counts mean the values are filled already, so values set before the machine starts
    // survive its start. A change in the number of parameters puts all of them back to their
    // starting values.
    if (values_.size() == parameters.size()) return;
    values_.clear();
    for (const AnimationParameter& p : parameters) {
        float v = p.value;
        // Starting values are brought into the form the setters store: an Int of 2.6 becomes 3, a
        // Bool of 0.2 becomes 1.
        if (p.type == ParameterType::Int) v = std::round(v);
        if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger) v = v != 0.0f ? 1.0f : 0.0f;
        values_.push_back(v);
    }
}

// The pointer leads into `values_`, so it holds only until the list is filled again; callers use
// it at once and do not keep it.
float* AnimationStateMachine::slot(std::string_view name, ParameterType type, bool countsAsBool) const {
    ensureParameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        const ParameterType t = parameters[i].type;
        const bool boolish = t == ParameterType::Bool || t == ParameterType::Trigger;
        // `countsAsBool` lets setBool() and getBool() reach triggers too, while setTrigger() does
        // not accept a plain Bool.
        if (t == type || (countsAsBool && boolish)) return &values_[i];
    }
    Log::warning("Parameter '" + std::string(name) + "' does not exist.");
    return nullptr;
}

bool AnimationStateMachine::hasParameter(std::string_view name) const {
    for (const AnimationParameter& p : parameters)
        if (p.name == name) return true;
    return false;
}

void AnimationStateMachine::setFloat(std::string_view name, float value) {
    if (float* v = slot(name, ParameterType::Float, false)) *v = value;
}

void AnimationStateMachine::setInteger(std::string_view name, int value) {
    if (float* v = slot(name, ParameterType::Int, false)) *v = static_cast<float>(value);
}

void AnimationStateMachine::setBool(std::string_view name, bool value) {
    if (float* v = slot(name, ParameterType::Bool, true)) *v = value ? 1.0f : 0.0f;
}

void AnimationStateMachine::setTrigger(std::string_view name) {
    if (float* v = slot(name, ParameterType::Trigger, false)) *v = 1.0f;
}

void AnimationStateMachine::resetTrigger(std::string_view name) {
    if (float* v = slot(name, ParameterType::Trigger, false)) *v = 0.0f;
}

float AnimationStateMachine::getFloat(std::string_view name) const {
    const float* v = slot(name, ParameterType::Float, false);
    return v ? *v : 0.0f;
}

int AnimationStateMachine::getInteger(std::string_view name) const {
    const float* v = slot(name, ParameterType::Int, false);
    return v ? static_cast<int>(*v) : 0;
}

bool AnimationStateMachine::getBool(std::string_view name) const {
    const float* v = slot(name, ParameterType::Bool, true);
    return v && *v != 0.0f;
}

}  // namespace qm
