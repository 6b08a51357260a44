/*
 * Registers one manager in the shared We references, keeps it across scene loads, and clears those
 * references when it is destroyed. A later manager stays unregistered and switches off its own
 * on-screen controls. Completion counts come from the stored progress and go through
 * checkAchievement() to the unlocker.
 */
#include "game/levels/the_manager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/log/log.h"
#include "game/input/controll.h"
#include "game/levels/achievement_unlocker.h"
#include "game/levels/level_progress.h"
#include "game/levels/we.h"

void theManager::visitFields(qm::FieldVisitor& v) {
    v.field("TargetFrameRate", TargetFrameRate, "Frame rate requested from the engine at creation");
    v.field("IsMobile", IsMobile);
    v.field("inGame", inGame);
    v.field("ready", ready);
    v.field("levelNum", levelNum);
    v.field("nowLevel", nowLevel);
    v.field("controll", controll, "The on-screen controls");
    v.field("gameRule", gameRule);
    v.field("getAch", getAch);
}

void theManager::awake() {
    qm::Application::of(world()).setTargetFrameRate(TargetFrameRate);
    // Set before the check below, so a later manager also points eui at the input map of its own
    // world.
    We::eui = world().system<qm::InputMap>();
    if (!We::theM) {
        We::theM = this;
        world().dontDestroyOnLoad(gameObject());
        return;
    }
    // A played scene's own manager (there for runs without the menu) gives way to the live
    // one: its on-screen controls would take the touches too and stay on screen in a pause.
    if (We::theM.get() != this)
        if (Controll* c = controll.get()) c->gameObject().setActive(false);
}

void theManager::start() {
    nowLevel = LevelProgress::ReadNowLevel(world().settings());
}

void theManager::onDestroy() {
    // A manager that was never registered must leave the references of the live one alone.
    if (We::theM.get() != this) return;
    We::theM = nullptr;
    We::eui = nullptr;
}

// Matches exact counts: 10 gives index 1, while 9 and 11 give -1, so a count between two marks
// unlocks nothing.
int theManager::AchievementForCount(int a_Count) {
    switch (a_Count) {
        case 1:
            return 0;
        case 10:
            return 1;
        case 20:
            return 2;
        case 31:
            return 3;
        default:
            return -1;
    }
}

void theManager::checkAchievement() {
    const int count = LevelProgress::CountCompleted(world().settings());
    qm::Log::info("checkAchievement:" + std::to_string(count));
    const int index = AchievementForCount(count);
    if (index >= 0) toSetAchieve(index, count);
}

void theManager::toSetAchieve(int i, int /*count*/) {
    AchievementUnlocker* services = world().findObjectOfType<AchievementUnlocker>();
    // Without an unlocker or a signed-in player the request is dropped, not queued.
    if (services && services->IsSignedIn()) services->setAchievement(i);
}
