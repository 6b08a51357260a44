#pragma once

#include <functional>
#include <vector>

// The level switcher's level-start notification (`InSceneLevelSwitcher::OnLevelStart`):
// raised when the character has been placed at a level start (a new level, a restart after
// a death, a new game). World objects and mechanisms subscribe while enabled and return to
// their level-start state when it is raised; `LevelStartSubscription` does the bookkeeping.
// There is one notification for the whole game, like the switcher that raises it.
class LevelStartEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for Unsubscribe (never 0).
    int Subscribe(Listener a_Listener);
    void Unsubscribe(int a_Id);
    bool HasSubscribers() const;
    // Listeners may (un)subscribe while it runs; those present when it started are called,
    // unless they unsubscribed before their turn.
    void Raise();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> m_Entries;
    int m_NextId = 1;
};
