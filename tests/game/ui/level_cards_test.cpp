#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/render/procedural/sprite_library.h"
#include "engine/render/scenery.h"

namespace {

nlohmann::json readContent(const std::string& relative) {
    std::ifstream in(std::filesystem::path(QM_CONTENT_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false, true);
}

// The first value of `key` anywhere in `j`, or null.
const nlohmann::json* findKey(const nlohmann::json& j, const std::string& key) {
    if (j.is_object()) {
        if (auto it = j.find(key); it != j.end()) return &*it;
        for (const auto& [k, v] : j.items())
            if (const nlohmann::json* found = findKey(v, key)) return found;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (const nlohmann::json* found = findKey(v, key)) return found;
    }
    return nullptr;
}

// The setting a level file names with its "Setting: ..." child, or "".
std::string settingOf(const nlohmann::json& level) {
    for (const auto& child : level.value("children", nlohmann::json::array())) {
        const std::string name = child.value("name", "");
        if (name.rfind("Setting: ", 0) == 0) return name.substr(9);
    }
    return "";
}

// Each level's card in the level selection shows the setting the level is dressed in and
// its number, so a level whose setting changes needs its card changed too.
TEST(LevelCards, EveryLevelsCardShowsItsSettingAndNumber) {
    const nlohmann::json menu = readContent("scenes/menu.json");
    ASSERT_FALSE(menu.is_discarded());
    const nlohmann::json* images = findKey(menu, "levelImage");
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->size(), 31u);
    qm::SpriteLibrary library;
    for (const auto& name : *images) EXPECT_NE(library.find(name.get<std::string>()), nullptr) << name;
    int checked = 0;
    for (int n = 1; n <= 31; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "levels/level_%02d.json", n);
        if (!std::filesystem::exists(std::filesystem::path(QM_CONTENT_DIR) / file)) continue;
        const std::string setting = settingOf(readContent(file));
        SCOPED_TRACE(file);
        ASSERT_TRUE(qm::sceneryFromName(setting).has_value()) << "the level names no setting";
        std::string word = setting;
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
        char card[48];
        std::snprintf(card, sizeof card, "LevelCard%s%02d", word.c_str(), n);
        EXPECT_EQ((*images)[static_cast<std::size_t>(n - 1)].get<std::string>(), card);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
