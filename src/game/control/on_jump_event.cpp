#include "game/control/on_jump_event.h"

#include <algorithm>

int OnJumpEvent::Subscribe(Listener a_Listener) {
    const int id = m_NextId++;
    m_Listeners.emplace_back(id, std::move(a_Listener));
    return id;
}

void OnJumpEvent::Unsubscribe(int a_Id) {
    std::erase_if(m_Listeners, [a_Id](const auto& entry) { return entry.first == a_Id; });
}

void OnJumpEvent::Raise() const {
    const auto listeners = m_Listeners;
    for (const auto& [id, listener] : listeners) listener();
}
