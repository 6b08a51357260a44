/*
 * Gives tests a component that counts level-start announcements while it is enabled, and a helper
 * that adds one to a world.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/levels/level_start_subscription.h"

namespace level_test {

// Counts level starts while it lives.
struct LevelStarts : qm::Component {
    QM_COMPONENT(LevelStarts)
public:
    int count = 0;
    LevelStartSubscription subscription;
    // The callback holds a bare this, so it must be unsubscribed before the component goes away.
    void onEnable() override { subscription.Subscribe(*this, [this] { ++count; }); }
    void onDisable() override { subscription.Unsubscribe(); }
};

inline LevelStarts& addLevelStarts(qm::World& w) {
    qm::World::CreationBatch batch(w);
    return w.createObject("Listener").addComponent<LevelStarts>();
}

}  // namespace level_test
