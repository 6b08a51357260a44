#include "game/levels/level_start_event.h"

#include <algorithm>
#include <utility>

int LevelStartEvent::Subscribe(Listener a_Listener) {
    const int id = m_NextId++;
    m_Entries.push_back({id, std::move(a_Listener)});
    return id;
}

void LevelStartEvent::Unsubscribe(int a_Id) {
    std::erase_if(m_Entries, [a_Id](const Entry& e) { return e.id == a_Id; });
}

bool LevelStartEvent::HasSubscribers() const { return !m_Entries.empty(); }

void LevelStartEvent::Raise() {
    std::vector<int> ids;
    ids.reserve(m_Entries.size());
    for (const Entry& e : m_Entries) ids.push_back(e.id);
    for (int id : ids) {
        // Looked up again each time: an earlier listener may have removed this one.
        auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_Entries.end()) continue;
        Listener listener = it->listener;  // a copy: the listener may unsubscribe itself
        listener();
    }
}
