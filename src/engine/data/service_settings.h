#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qm {

class DataProblems;

// This build's identifiers of the online services ("services" in content/project.json):
// the achievements in the game's order with the titles the desktop stand-in shows, the
// ads application and banner unit, and whether the desktop banner slot shows the house
// banner. A phone build carries its own identifiers here; none is written in code.
struct ServiceSettings {
    struct Achievement {
        std::string id;
        std::string title;
    };

    std::vector<Achievement> achievements;
    std::string adsApplicationId;
    std::string bannerAdUnitId;
    bool houseBanner = true;

    // The configured title of an achievement, or "" when the identifier is not configured.
    std::string titleOf(std::string_view id) const;

    // Reads the "services" object; bad parts are reported under `base` and left out.
    static ServiceSettings read(const nlohmann::json& j, const std::string& file, const std::string& base,
                                DataProblems& problems);
};

}  // namespace qm
