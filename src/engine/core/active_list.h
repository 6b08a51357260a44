#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/world.h"

namespace qm {

// The active and enabled components of one kind, kept by the kind's base class from
// Component::activeChanged, so that whoever needs them (the renderer, the camera lookup)
// never scans every component. Adding and removing are O(1); a component sits in at most
// one such list.
template <class T>
class ActiveList final : public EngineSystem {
public:
    static ActiveList& of(World& world) {
        if (auto* list = world.system<ActiveList>()) return *list;
        return world.addSystem(std::make_unique<ActiveList>());
    }

    void set(T& item, bool active) {
        Component& c = item;
        if (active == (c.activeListIndex_ >= 0)) return;
        if (active) {
            c.activeListIndex_ = static_cast<int>(items_.size());
            items_.push_back(&item);
        } else {
            const auto at = static_cast<std::size_t>(c.activeListIndex_);
            items_[at] = items_.back();
            static_cast<Component*>(items_[at])->activeListIndex_ = static_cast<int>(at);
            items_.pop_back();
            c.activeListIndex_ = -1;
        }
        sorted_ = false;
    }

    // In no particular order.
    const std::vector<T*>& items() const { return items_; }
    // In (execution order, creation sequence) order, the order the world runs them in.
    const std::vector<T*>& sorted() {
        if (!sorted_) {
            std::sort(items_.begin(), items_.end(), [](const T* a, const T* b) {
                const Component& x = *a;
                const Component& y = *b;
                if (x.executionOrder() != y.executionOrder()) return x.executionOrder() < y.executionOrder();
                return x.creationSequence() < y.creationSequence();
            });
            for (std::size_t i = 0; i < items_.size(); ++i)
                static_cast<Component*>(items_[i])->activeListIndex_ = static_cast<int>(i);
            sorted_ = true;
        }
        return items_;
    }

private:
    std::vector<T*> items_;
    bool sorted_ = true;
};

}  // namespace qm
