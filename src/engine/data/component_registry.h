#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace qm {

// Maps data-file type names to component factories.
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

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace qm
