/*
 * Runs the calls a control carries in scene data. Both invoke overloads hand each call, in list
 * order, to invokeOne, which finds the target's component and operation through the registry at
 * that moment, so nothing is kept between firings. A failure is logged and ends that one call.
 */
#include "engine/ui/ui_call.h"

#include "engine/core/world.h"
#include "engine/data/component_registry.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"

namespace qm {

void UiCall::visitFields(FieldVisitor& v) {
    v.field("target", target, "object whose component runs the operation");
    v.field("component", component, "component type; empty: the first that has the operation");
    v.field("function", function, "operation name");
    v.field("argument", argument, "text, number or true/false handed to the operation");
    v.field("object", object, "scene object handed to operations that take one");
}

void UiCallList::invoke(const std::vector<UiCall>& calls, const GameObject& caller) {
    for (const UiCall& c : calls) invokeOne(c, caller, false, 0.0f);
}

// hasValue is true here, so an operation can tell a control whose value is 0 from one that passes
// no value.
void UiCallList::invoke(const std::vector<UiCall>& calls, const GameObject& caller, float value) {
    for (const UiCall& c : calls) invokeOne(c, caller, true, value);
}

void UiCallList::invokeOne(const UiCall& call, const GameObject& caller, bool hasValue, float value) {
    const std::string where = caller.path() + ": call " + (call.component.empty() ? "" : call.component + ".") + call.function;
    GameObject* target = call.target.get();
    const ComponentRegistry* registry = caller.world().registry();
    if (!target || !registry) {
        Log::error(where + ": the target object is missing");
        return;
    }
    Component* component = nullptr;
    const ComponentOperation* op = nullptr;
    // component is set only together with op, so the check of op after the loop also guards the
    // dereference at the end.
    for (const auto& c : target->components()) {
        if (!call.component.empty() && call.component != c->typeName()) continue;
        if ((op = registry->findOperation(c->typeName(), call.function))) {
            component = c.get();
            break;
        }
    }
    if (!op) {
        Log::error(where + ": " + target->path() + " has no such operation");
        return;
    }
    OperationArgument argument{call.argument, call.object.get(), hasValue, value};
    std::string error;
    // A false return means failure; the operation puts the reason in error.
    if (!(*op)(*component, argument, error)) Log::error(where + ": " + error);
}

}  // namespace qm
