/*
 * Adds three component types to the runtime's registry and binds four of their methods to string
 * names. Those strings are the keys the operations are registered under, so renaming a method need
 * not change them.
 */
#include "game/services/services_registration.h"

#include "engine/runtime/runtime_hooks.h"
#include "game/services/achievements_page.h"
#include "game/services/google_manager.h"
#include "game/services/use_ads.h"

void registerServices(qm::RuntimeHooks& hooks) {
    hooks.registry.add<googleManager>();
    hooks.registry.addOperation<googleManager>("denglu", &googleManager::denglu);
    hooks.registry.addOperation<googleManager>("signOut", &googleManager::signOut);
    hooks.registry.add<useAds>();
    hooks.registry.addOperation<useAds>("setclose", &useAds::setclose);
    hooks.registry.add<AchievementsPage>();
    hooks.registry.addOperation<AchievementsPage>("Refresh", &AchievementsPage::Refresh);
}
