#pragma once

#include <functional>
#include <string>
#include <string_view>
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
struct RoutineHandle;
struct InvokeHandle;

// Gives a component class its data-file type name. Put it first in the class body.
#define QM_COMPONENT(TypeName)                                        \
public:                                                               \
    static constexpr const char* kTypeName = #TypeName;               \
    const char* typeName() const override { return kTypeName; }       \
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
    // Components run by (order, creation sequence) within each phase.
    virtual int executionOrder() const { return 0; }
    // Declares the designer-tunable fields by name; see FieldVisitor.
    virtual void visitFields(FieldVisitor& /*visitor*/) {}

    GameObject& gameObject() const { return *gameObject_; }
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

    std::uint64_t creationSequence() const { return sequence_; }
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    std::uint64_t sequence_ = 0;
    int order_ = 0;
    bool enabled_ = true;
    bool enabledActive_ = false;  // between onEnable and onDisable
    bool awoken_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool deferred_ = false;  // created inside an open creation batch
};

}  // namespace qm

#include "engine/core/game_object.h"
