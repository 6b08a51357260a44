#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class Collider;
class Collision;
class FieldVisitor;
class GameObject;
class RenderTexture;
class Routine;
class Time;
class Transform;
class World;
template <class T>
class ActiveList;
struct RoutineHandle;
struct InvokeHandle;

// The per-step and per-frame hooks a component class may override. The world calls each
// hook only on the components whose class overrides it, so that objects without
// behaviour (static level geometry) cost nothing per frame.
enum ComponentPhase : unsigned {
    kPhysicsStepPhase = 1u << 0,
    kUpdatePhase = 1u << 1,
    kLateUpdatePhase = 1u << 2,
    kGuiPhase = 1u << 3,
    kAllPhases = kPhysicsStepPhase | kUpdatePhase | kLateUpdatePhase | kGuiPhase,
};


// Gives a component class its data-file type name and tells the world which per-frame
// hooks it overrides (a subclass that leaves out the macro gets every hook called). Put it
// first in the class body.
#define QM_COMPONENT(TypeName)                                                                      \
public:                                                                                             \
    static constexpr const char* kTypeName = #TypeName;                                             \
    const char* typeName() const override { return kTypeName; }                                     \
    unsigned phaseMask() const override {                                                           \
        return typeid(*this) == typeid(TypeName) ? ::qm::detail::phasesOf<TypeName>() : ::qm::kAllPhases; \
    }                                                                                               \
                                                                                                    \
private:

// Behaviour attached to a scene object. The world calls the hooks at fixed moments:
// awake and onEnable when the object becomes active, start once before the first
// update, the per-step and per-frame hooks while active and enabled, onDisable when
// disabled or deactivated, onDestroy at destruction (deferred to the end of the frame).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const char* typeName() const = 0;
    // The ComponentPhase hooks this component's class overrides (QM_COMPONENT fills it in).
    virtual unsigned phaseMask() const { return kAllPhases; }
    // Components run by (order, creation sequence) within each phase.
    virtual int executionOrder() const { return 0; }
    // Declares the designer-tunable fields by name; see FieldVisitor.
    virtual void visitFields(FieldVisitor& /*visitor*/) {}

    GameObject& gameObject() const { return *gameObject_; }
    // Whether it sits on an object yet (a component made but not added does not).
    bool hasObject() const { return gameObject_ != nullptr; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledActive_; }

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Routines run until they finish, are stopped, or the object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    // A delayed call in game seconds; kept across deactivation, dropped with the component.
    InvokeHandle invoke(std::function<void()> fn, float seconds);
    InvokeHandle invokeRepeating(std::function<void()> fn, float seconds, float repeatRate);
    void cancelInvoke(const InvokeHandle& handle);
    void cancelAllInvokes();
    bool isInvoking() const;

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void physicsStep() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onGui() {}
    // The component starts (true) or stops (false) being active and enabled: called just
    // before onEnable and just after onDisable. Engine base classes keep their typed lists
    // with it (renderers, cameras, joysticks), so nothing scans every component per frame.
    virtual void activeChanged(bool /*active*/) {}

    // Physics callbacks.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onCollisionStay(const Collision& /*collision*/) {}
    virtual void onCollisionExit(const Collision& /*collision*/) {}
    virtual void onParticleCollision(GameObject& /*emitter*/) {}

    // A named event from an animation on this object (the end of an opening animation, say).
    // Return true when this component handles the name.
    virtual bool onAnimationEvent(std::string_view /*name*/) { return false; }

    // Camera image pass: read src, draw into dst. Only called on camera objects.
    virtual void onRenderImage(RenderTexture& /*src*/, RenderTexture& /*dst*/) {}
    // Does this component take part in the camera's image-pass chain?
    virtual bool hasImagePass() const { return false; }
    // A pass that leaves its result in a target of its own (an accumulation it reads again
    // next frame) returns it after onRenderImage; the chain reads it there, dst untouched.
    virtual RenderTexture* imagePassResult() { return nullptr; }

    std::uint64_t creationSequence() const { return sequence_; }
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    template <class T>
    friend class ActiveList;
    GameObject* gameObject_ = nullptr;
    std::uint64_t sequence_ = 0;
    int order_ = 0;
    int activeListIndex_ = -1;  // place in the ActiveList of its kind, while in one
    bool enabled_ = true;
    bool enabledActive_ = false;  // between onEnable and onDisable
    bool awoken_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool deferred_ = false;  // created inside an open creation batch
    bool dying_ = false;     // in the destruction batch being carried out
    std::size_t worldSlot_ = 0;  // place in the world's component list
    std::size_t typeSlot_ = 0;   // place in the world's list of its exact type
};

namespace detail {
// Whether `Hook` as seen from T is still the public no-op of Component. A hook that T (or a
// base between) overrides, or that cannot be named from here, counts as overridden.
#define QM_DETAIL_OVERRIDES(T, hook)                                                                    \
    [] {                                                                                                \
        if constexpr (requires { &T::hook; })                                                           \
            return !std::is_same_v<decltype(&T::hook), void (Component::*)()>;                          \
        else                                                                                            \
            return true;                                                                                \
    }()
template <class T>
constexpr unsigned phasesOf() {
    return (QM_DETAIL_OVERRIDES(T, physicsStep) ? kPhysicsStepPhase : 0u) |
           (QM_DETAIL_OVERRIDES(T, update) ? kUpdatePhase : 0u) |
           (QM_DETAIL_OVERRIDES(T, lateUpdate) ? kLateUpdatePhase : 0u) |
           (QM_DETAIL_OVERRIDES(T, onGui) ? kGuiPhase : 0u);
}
#undef QM_DETAIL_OVERRIDES
}  // namespace detail

}  // namespace qm

#include "engine/core/game_object.h"
