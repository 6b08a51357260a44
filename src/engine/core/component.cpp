/*
 * Passes a component's requests on to its object and the world, which hold the transform, time,
 * routines and delayed calls. These methods dereference the owning object, so they may be called
 * only once the component has been added to one; hasObject() tells.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"

namespace qm {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const Time& Component::time() const { return gameObject_->world().time(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Component::setEnabled(bool enabled) { gameObject_->world().setComponentEnabled(*this, enabled); }

RoutineHandle Component::startRoutine(Routine routine) {
    // Only the object's active state is tested, so a disabled component on an active object
    // passes. On refusal the caller gets a default handle.
    if (!gameObject_->activeInHierarchy()) {
        Log::warning("Routine couldn't be started because the game object '" + gameObject_->name() +
                     "' is inactive!");
        return {};
    }
    return world().routines().start(this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { world().routines().stop(handle); }
void Component::stopAllRoutines() { world().routines().stopAllOf(this); }

InvokeHandle Component::invoke(std::function<void()> fn, float seconds) {
    // Shares the scheduler call with invokeRepeating(), with a repeat rate of 0 for a single call.
    // Neither tests for an active object, unlike startRoutine().
    return world().routines().invoke(this, std::move(fn), seconds, 0.0f);
}

InvokeHandle Component::invokeRepeating(std::function<void()> fn, float seconds, float repeatRate) {
    return world().routines().invoke(this, std::move(fn), seconds, repeatRate);
}

void Component::cancelInvoke(const InvokeHandle& handle) { world().routines().cancel(handle); }
void Component::cancelAllInvokes() { world().routines().cancelAllOf(this); }
bool Component::isInvoking() const { return world().routines().hasInvokes(this); }

}  // namespace qm
