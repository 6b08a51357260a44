#pragma once

#include <functional>

// Raised when the character has been placed at a level start (a new level, a restart after
// a death, a new game). World objects and mechanisms subscribe while enabled and return to
// their level-start state when it is raised. The notification is one for the whole game,
// like the level switcher that raises it; listeners must unsubscribe before they go.
class OnLevelStartEvent {
public:
    using Listener = std::function<void()>;

    OnLevelStartEvent() = delete;

    // Returns an id for Unsubscribe.
    static int Subscribe(Listener a_Listener);
    static void Unsubscribe(int a_Id);
    static bool HasSubscribers();
    // Listeners may (un)subscribe while it runs; those present when it started are called.
    static void Raise();
};
