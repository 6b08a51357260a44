/*
 * Hands out increasing ids and calls the listeners in subscription order from a snapshot, so one
 * that is unsubscribed during a raise is still called in that raise.
 */
#include "game/control/on_jump_event.h"

#include <algorithm>

int OnJumpEvent::Subscribe(Listener a_Listener) {
    const int id = m_NextId++;
    m_Listeners.emplace_back(id, std::make_shared<const Listener>(std::move(a_Listener)));
    return id;
}

void OnJumpEvent::Unsubscribe(int a_Id) {
    std::erase_if(m_Listeners, [a_Id](const auto& entry) { return entry.first == a_Id; });
}

void OnJumpEvent::Raise() const {
    std::vector<std::shared_ptr<const Listener>> nested;  // a listener that raises again
    // A nested raise fills its own list; refilling m_Raising would break the outer loop that is
    // still walking it.
    std::vector<std::shared_ptr<const Listener>>& present = m_InRaise ? nested : m_Raising;
    const bool outer = !m_InRaise;
    m_InRaise = true;
    present.clear();
    for (const auto& [id, listener] : m_Listeners) present.push_back(listener);
    for (const auto& listener : present) (*listener)();
    present.clear();
    if (outer) m_InRaise = false;
}
