#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace qm {

class FieldVisitor;
class GameObject;

// One operation a control calls when it fires, written in scene data as
//   {"target": {"ref": "Menu"}, "component": "MainMenuManager", "function": "OpenPanelByName",
//    "argument": "Volume"}
// The operation is looked up in the component registry (ComponentRegistry::addOperation).
// `component` empty: the first component of the target that has the operation.
// `object` hands a scene object to operations that take one.
struct UiCall {
    Ref<GameObject> target;
    std::string component;
    std::string function;
    std::string argument;
    Ref<GameObject> object;

    void visitFields(FieldVisitor& v);
};

// Runs calls in order. `value` is the calling control's own value (a slider's, a toggle's
// 0 or 1), used by operations that take a number when no argument is written. A call that
// cannot run logs one error naming the control and the call, and the others still run.
class UiCallList {
public:
    static void invoke(const std::vector<UiCall>& calls, const GameObject& caller);
    static void invoke(const std::vector<UiCall>& calls, const GameObject& caller, float value);

private:
    static void invokeOne(const UiCall& call, const GameObject& caller, bool hasValue, float value);
};

}  // namespace qm
