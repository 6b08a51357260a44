/*
 * Reads stored level progress and writes nothing back; the completed count is taken from the same
 * list that callers get, so it covers exactly the entries that list holds.
 */
#include "game/levels/level_progress.h"

#include <algorithm>

#include "engine/settings/settings_store.h"
#include "game/levels/bool_list_setting.h"

int LevelProgress::ReadNowLevel(const qm::SettingsStore* a_Store) {
    return a_Store ? a_Store->getInt(kNowLevelKey, -1) : -1;
}

std::vector<bool> LevelProgress::ReadCompleted(const qm::SettingsStore* a_Store) {
    return BoolListSetting::Read(a_Store, kCompleteLevelKey, kLevelSlots);
}

int LevelProgress::CountCompleted(const qm::SettingsStore* a_Store) {
    const std::vector<bool> list = ReadCompleted(a_Store);
    return static_cast<int>(std::count(list.begin(), list.end(), true));
}
