#pragma once

#include <functional>

namespace qm {
class Component;
}

// A component's subscription to the level switcher's OnLevelStart while it is enabled:
//   void onEnable() override { m_LevelStart.Subscribe(*this, [this] { ResetStart(); }); }
//   void onDisable() override { m_LevelStart.Unsubscribe(); }
// The listener is skipped once its component is gone; the destructor unsubscribes.
class LevelStartSubscription {
public:
    LevelStartSubscription() = default;
    ~LevelStartSubscription() { Unsubscribe(); }
    LevelStartSubscription(const LevelStartSubscription&) = delete;
    LevelStartSubscription& operator=(const LevelStartSubscription&) = delete;

    // Replaces an earlier subscription of this holder.
    void Subscribe(qm::Component& a_Owner, std::function<void()> a_OnLevelStart);
    void Unsubscribe();
    bool IsSubscribed() const { return m_Id != 0; }

private:
    int m_Id = 0;
};
