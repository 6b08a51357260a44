/*
 * Turns a parsed JSON object into a ServiceSettings value and reports each bad part to
 * DataProblems instead of stopping. ServiceSettings::read walks the keys that are present and
 * passes identifiers to readId and the achievement list to readAchievements. Both write into the
 * settings only after their checks pass, so a rejected field keeps its default. Problem paths grow
 * from the caller's base, as in base + "/achievements/2/id".
 */
#include "engine/data/service_settings.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/data_problems.h"

namespace qm {

namespace {

// The problem messages below spell out 128, 80 and 64 as text, so a changed limit needs its
// message changed too.
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxTitleLength = 80;
constexpr std::size_t kMaxAchievements = 64;

// Identifiers travel to the platform as they are: printable ASCII without spaces.
bool validId(const std::string& id) {
    // Bytes of non-ASCII UTF-8 text fail whether char is signed (negative, so not above the space)
    // or unsigned (above 126).
    return !id.empty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 127; });
}

// Returns false both for an absent key, which is not reported, and for a malformed one, which is;
// `out` is untouched in both cases.
bool readId(const nlohmann::json& j, const std::string& key, std::string& out, const std::string& file,
            const std::string& base, DataProblems& problems) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string() || !validId(it->get<std::string>())) {
        problems.add(file, base + "/" + key, "expected an identifier (1 to 128 printable characters, no spaces)");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// An oversized list is refused whole, while a bad entry is dropped alone and the rest keep their
// order.
void readAchievements(const nlohmann::json& list, const std::string& file, const std::string& base,
                      ServiceSettings& s, DataProblems& problems) {
    if (!list.is_array() || list.size() > kMaxAchievements) {
        problems.add(file, base, "expected an array of at most 64 {\"id\", \"title\"} objects");
        return;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = base + "/" + std::to_string(i);
        const nlohmann::json& entry = list[i];
        ServiceSettings::Achievement a;
        if (!entry.is_object()) {
            problems.add(file, at, "expected an object with \"id\" and \"title\"");
            continue;
        }
        if (!readId(entry, "id", a.id, file, at, problems)) {
            // readId is silent about an absent key, so it is reported here; a malformed one
            // already has its report.
            if (!entry.contains("id")) problems.add(file, at + "/id", "missing");
            continue;
        }
        // The id is recorded before the title is checked, so a repeat is refused even if the first
        // entry is then dropped for its title.
        if (!seen.insert(a.id).second) {
            problems.add(file, at + "/id", "named twice");
            continue;
        }
        auto title = entry.find("title");
        // size() counts bytes: 40 two-byte characters just fit.
        if (title == entry.end() || !title->is_string() || title->get<std::string>().empty() ||
            title->get<std::string>().size() > kMaxTitleLength) {
            problems.add(file, at + "/title", "expected a title of 1 to 80 bytes");
            continue;
        }
        a.title = title->get<std::string>();
        // An unknown key is reported, but the entry is still kept.
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "id" && it.key() != "title") problems.add(file, at + "/" + it.key(), "unknown key");
        s.achievements.push_back(std::move(a));
    }
}

}  // namespace

std::string ServiceSettings::titleOf(std::string_view id) const {
    for (const Achievement& a : achievements)
        if (a.id == id) return a.title;
    return {};
}

ServiceSettings ServiceSettings::read(const nlohmann::json& j, const std::string& file, const std::string& base,
                                      DataProblems& problems) {
    ServiceSettings s;
    if (!j.is_object()) {
        problems.add(file, base, "expected an object");
        return s;
    }
    // Only present keys are visited, so readId's result can be ignored: false here means already
    // reported.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "achievements") {
            readAchievements(*it, file, base + "/achievements", s, problems);
        } else if (key == "adsApplicationId") {
            readId(j, key, s.adsApplicationId, file, base, problems);
        } else if (key == "bannerAdUnitId") {
            readId(j, key, s.bannerAdUnitId, file, base, problems);
        } else if (key == "houseBanner") {
            if (it->is_boolean())
                s.houseBanner = it->get<bool>();
            else
                problems.add(file, base + "/houseBanner", "expected true or false");
        } else {
            problems.add(file, base + "/" + key, "unknown key");
        }
    }
    return s;
}

}  // namespace qm
