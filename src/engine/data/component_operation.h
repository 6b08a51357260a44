#pragma once

#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace qm {

// What a call named in scene data hands to the operation: the text written beside it, a
// scene object, and the calling control's own value (a slider's position, a toggle's state).
struct OperationArgument {
    std::string_view text;
    GameObject* object = nullptr;
    bool hasValue = false;
    float value = 0.0f;
};

// An operation of a component type that scene data may name (a button's click, a slider's
// change). False, with `error`, when the argument does not fit the operation.
using ComponentOperation = std::function<bool(Component&, const OperationArgument&, std::string& error)>;

namespace operation_detail {

bool toInt(const OperationArgument& in, int& out, std::string& error);
bool toFloat(const OperationArgument& in, float& out, std::string& error);
bool toBool(const OperationArgument& in, bool& out, std::string& error);

template <class V>
bool convert(const OperationArgument& in, V& out, std::string& error) {
    if constexpr (std::is_same_v<V, int>) {
        return toInt(in, out, error);
    } else if constexpr (std::is_same_v<V, float>) {
        return toFloat(in, out, error);
    } else if constexpr (std::is_same_v<V, bool>) {
        return toBool(in, out, error);
    } else if constexpr (std::is_same_v<V, std::string>) {
        out = std::string(in.text);
        return true;
    } else if constexpr (std::is_same_v<V, GameObject*>) {
        out = in.object;
        if (!out) error = "needs an object argument";
        return out != nullptr;
    } else {
        static_assert(std::is_pointer_v<V>, "unsupported operation argument");
        using O = std::remove_pointer_t<V>;
        out = in.object ? in.object->getComponent<O>() : nullptr;
        if (!out) error = std::string("needs an object with a ") + O::kTypeName;
        return out != nullptr;
    }
}

}  // namespace operation_detail

// Wraps a member function taking nothing, a whole number, a number, a flag, a text or a
// scene object (or one of its components); any result is dropped.
template <class T, class R>
ComponentOperation makeOperation(R (T::*fn)()) {
    return [fn](Component& c, const OperationArgument&, std::string& error) {
        T* self = dynamic_cast<T*>(&c);
        if (!self) {
            error = "is not an operation of this component";
            return false;
        }
        (self->*fn)();
        return true;
    };
}

template <class T, class R, class A>
ComponentOperation makeOperation(R (T::*fn)(A)) {
    using V = std::remove_cvref_t<A>;
    return [fn](Component& c, const OperationArgument& in, std::string& error) {
        T* self = dynamic_cast<T*>(&c);
        if (!self) {
            error = "is not an operation of this component";
            return false;
        }
        V value{};
        if (!operation_detail::convert(in, value, error)) return false;
        (self->*fn)(value);
        return true;
    };
}

}  // namespace qm
