#pragma once

#include <vector>

namespace qm {
class SettingsStore;
}

// The stored progress: "nowlevel", the last level whose respawn point was reached (-1 when
// none), and "CompleteLevel", one completed flag per level number in the bool-list format.
class LevelProgress {
public:
    LevelProgress() = delete;

    static constexpr const char* kNowLevelKey = "nowlevel";
    static constexpr const char* kCompleteLevelKey = "CompleteLevel";
    // Entries of the completion list; the game has at most this many levels.
    static constexpr int kLevelSlots = 31;

    // -1 when absent or without a store.
    static int ReadNowLevel(const qm::SettingsStore* a_Store);
    // The stored list as read (as many entries as stored), 31 × false when absent.
    static std::vector<bool> ReadCompleted(const qm::SettingsStore* a_Store);
    static int CountCompleted(const qm::SettingsStore* a_Store);
};
