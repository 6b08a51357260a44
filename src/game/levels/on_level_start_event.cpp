/*
 * Keeps one listener list for the whole program and calls its entries in order of subscription.
 */
#include "game/levels/on_level_start_event.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct Listeners {
    std::vector<std::pair<int, OnLevelStartEvent::Listener>> entries;
    int nextId = 1;
};

// Built on first use, so it is ready even for a subscriber that runs during static initialisation.
Listeners& listeners() {
    static Listeners instance;
    return instance;
}

}  // namespace

int OnLevelStartEvent::Subscribe(Listener a_Listener) {
    Listeners& all = listeners();
    const int id = all.nextId++;
    all.entries.emplace_back(id, std::move(a_Listener));
    return id;
}

void OnLevelStartEvent::Unsubscribe(int a_Id) {
    std::erase_if(listeners().entries, [a_Id](const auto& entry) { return entry.first == a_Id; });
}

bool OnLevelStartEvent::HasSubscribers() { return !listeners().entries.empty(); }

void OnLevelStartEvent::Raise() {
    // Listeners may change the list while it is walked, so a copy is used.
    const auto current = listeners().entries;
    for (const auto& [id, listener] : current) listener();
}
