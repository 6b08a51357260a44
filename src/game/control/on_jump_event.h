#pragma once

#include <functional>
#include <memory>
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
    // Shared, so that a raise can hold on to the listeners present when it started
    // without copying them (a jump must not touch the heap).
    std::vector<std::pair<int, std::shared_ptr<const Listener>>> m_Listeners;
    mutable std::vector<std::shared_ptr<const Listener>> m_Raising;  // kept for its capacity
    mutable bool m_InRaise = false;
    int m_NextId = 1;
};
