#pragma once

#include <string>
#include <vector>

namespace qm {
class SettingsStore;
}

// A list of booleans kept in one stored-settings string: "True" and "False" joined by "|".
// Progress ("CompleteLevel") is the one list the game keeps this way.
class BoolListSetting {
public:
    BoolListSetting() = delete;

    // The stored list; `a_DefaultSize` false entries when the key is absent (or there is no
    // store). Pieces are read case-insensitively.
    static std::vector<bool> Read(const qm::SettingsStore* a_Store, const std::string& a_Key, int a_DefaultSize);
    // Stores the whole list; an empty list stores nothing and reports failure.
    static bool Write(qm::SettingsStore* a_Store, const std::string& a_Key, const std::vector<bool>& a_List);

    static std::string Format(const std::vector<bool>& a_List);
    static std::vector<bool> Parse(const std::string& a_Text);
};
