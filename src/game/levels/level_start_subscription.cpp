/*
 * Holds at most one level-start listener, with id 0 standing for none.
 */
#include "game/levels/level_start_subscription.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/in_scene_level_switcher.h"

void LevelStartSubscription::Subscribe(qm::Component& a_Owner, std::function<void()> a_OnLevelStart) {
    // Otherwise a second call would overwrite m_Id, and the earlier listener could no longer be
    // removed.
    Unsubscribe();
    qm::Ref<qm::Component> owner(&a_Owner);
    m_Id = InSceneLevelSwitcher::OnLevelStart.Subscribe([owner, fn = std::move(a_OnLevelStart)] {
        if (owner) fn();
    });
}

void LevelStartSubscription::Unsubscribe() {
    if (m_Id == 0) return;
    InSceneLevelSwitcher::OnLevelStart.Unsubscribe(m_Id);
    m_Id = 0;
}
