#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/component_operation.h"

namespace qm {

// Maps data-file type names to component factories, and to the operations of each type
// that scene data may call by name (a button's click: {"component": "X", "function": "y"}).
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    template <class T>
    void add() {
        add(T::kTypeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    void add(std::string name, Factory factory) { factories_[std::move(name)] = factory; }

    std::unique_ptr<Component> create(std::string_view name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }
    bool contains(std::string_view name) const { return factories_.find(name) != factories_.end(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [n, f] : factories_) out.push_back(n);
        return out;
    }

    // Registers `fn` as the operation `name` of type T (see makeOperation for the kinds).
    template <class T, class Fn>
    void addOperation(std::string name, Fn fn) {
        operations_[T::kTypeName][std::move(name)] = makeOperation<T>(fn);
    }
    // A derived type answers its base's operations too.
    void inheritOperations(const std::string& derived, const std::string& base) {
        auto it = operations_.find(base);
        if (it == operations_.end()) return;
        auto copy = it->second;
        for (auto& [name, op] : copy) operations_[derived].emplace(name, op);
    }
    // Null when the type has no operation of that name.
    const ComponentOperation* findOperation(std::string_view type, std::string_view name) const {
        auto t = operations_.find(type);
        if (t == operations_.end()) return nullptr;
        auto o = t->second.find(name);
        return o == t->second.end() ? nullptr : &o->second;
    }

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, std::map<std::string, ComponentOperation, std::less<>>, std::less<>> operations_;
};

}  // namespace qm
