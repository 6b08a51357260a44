/*
 * Turns a list of flags into one settings string and back. Write stores what Format builds, and
 * Read hands the stored string to Parse, so {true, false} travels as "True|False".
 */
#include "game/levels/bool_list_setting.h"

#include <algorithm>
#include <cctype>

#include "engine/settings/settings_store.h"

namespace {

bool parsePiece(std::string piece) {
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(piece.begin(), piece.end(), piece.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Any other piece, even "true" with a space beside it, counts as false.
    return piece == "true";
}

}  // namespace

std::string BoolListSetting::Format(const std::vector<bool>& a_List) {
    std::string text;
    for (std::size_t i = 0; i < a_List.size(); ++i) {
        if (i > 0) text += '|';
        text += a_List[i] ? "True" : "False";
    }
    return text;
}

std::vector<bool> BoolListSetting::Parse(const std::string& a_Text) {
    std::vector<bool> list;
    std::size_t begin = 0;
    while (true) {
        const std::size_t bar = a_Text.find('|', begin);
        // The piece after the last bar counts too: "True|" gives {true, false}.
        list.push_back(parsePiece(a_Text.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin)));
        if (bar == std::string::npos) break;
        begin = bar + 1;
    }
    return list;
}

std::vector<bool> BoolListSetting::Read(const qm::SettingsStore* a_Store, const std::string& a_Key, int a_DefaultSize) {
    // A negative size would turn into a huge one in the cast, hence the clamp.
    if (!a_Store || !a_Store->hasKey(a_Key)) return std::vector<bool>(static_cast<std::size_t>(std::max(a_DefaultSize, 0)), false);
    return Parse(a_Store->getString(a_Key));
}

bool BoolListSetting::Write(qm::SettingsStore* a_Store, const std::string& a_Key, const std::vector<bool>& a_List) {
    if (a_List.empty() || !a_Store) return false;
    a_Store->setString(a_Key, Format(a_List));
    return true;
}
