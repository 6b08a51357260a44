#pragma once

#include <functional>
#include <utility>
#include <vector>

// Raised after every jump the grounded controller starts; subscribers run synchronously.
class OnJumpEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for Unsubscribe.
    int Subscribe(Listener a_Listener);
    void Unsubscribe(int a_Id);
    bool HasSubscribers() const { return !m_Listeners.empty(); }
    // Listeners may (un)subscribe while it runs; those present when it started are called.
    void Raise() const;

private:
    std::vector<std::pair<int, Listener>> m_Listeners;
    int m_NextId = 1;
};
