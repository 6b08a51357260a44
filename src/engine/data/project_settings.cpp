/*
 * Turns the project JSON into settings and answers lookups on them. Reading starts from the
 * built-in defaults and lays each valid part of the file over them, so a bad or absent part costs
 * only itself. Every section is checked on its own and reports under its JSON path. The lookups
 * are linear searches over the small lists filled here.
 */
#include "engine/data/project_settings.h"

#include <charconv>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/data/json_document.h"
#include "engine/data/json_numbers.h"

namespace qm {

// Layers not set here keep an empty name, which layerFromName treats as unnamed.
ProjectSettings ProjectSettings::defaults() {
    ProjectSettings s;
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    s.layers[31] = "Player";
    s.tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController", "NoCollider"};
    return s;
}

namespace {

// A layer number written as a key ("31"); false for anything but a whole 0..31.
bool layerNumber(const std::string& key, int& out) {
    // The whole key must be used up: "31" gives 31, while "3x" stops at the x and "" has no
    // digits, so both are refused. The output may have been written even when the result is false.
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0 && out <= 31;
}

// Looks at one level only; `base` is the JSON path of that object, empty for the top one.
void reportUnknownKeys(const nlohmann::json& j, const std::set<std::string>& known, const std::string& file,
                       const std::string& base, DataProblems& problems) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.count(it.key())) problems.add(file, base + "/" + it.key(), "unknown key");
}

// The physics settings, each within the range the frame loop can run with: a step of
// zero or a tiny one would never let a frame end.
struct Range {
    const char* key;
    // The member this row fills, so one loop can read all the float settings.
    float ProjectSettings::*field;
    float min, max;
    const char* expected;
};
constexpr Range kPhysicsRanges[] = {
    {"fixedTimestep", &ProjectSettings::fixedTimestep, 0.001f, 1.0f, "expected seconds from 0.001 to 1"},
    {"maximumDeltaTime", &ProjectSettings::maximumDeltaTime, 0.001f, 1.0f, "expected seconds from 0.001 to 1"},
    {"contactOffset", &ProjectSettings::contactOffset, 0.0f, 1.0f, "expected a distance from 0 to 1"},
};

void readPhysics(const nlohmann::json& physics, const std::string& f, ProjectSettings& s, DataProblems& problems) {
    if (!physics.is_object()) {
        problems.add(f, "/physics", "expected an object");
        return;
    }
    reportUnknownKeys(physics, {"fixedTimestep", "maximumDeltaTime", "contactOffset", "queriesHitTriggers"}, f,
                      "/physics", problems);
    for (const Range& r : kPhysicsRanges) {
        auto v = physics.find(r.key);
        if (v == physics.end()) continue;
        float value = 0.0f;
        // A value that is refused leaves the default in place.
        if (!jsonToFloat(*v, value) || !(value >= r.min && value <= r.max))
            problems.add(f, std::string("/physics/") + r.key, r.expected);
        else
            s.*r.field = value;
    }
    // Compared after the loop because either value may come from the file or from the defaults. A
    // file with only fixedTimestep 0.5 meets the default maximum of 0.1, so the problem is
    // reported and the maximum is raised to 0.5.
    if (s.maximumDeltaTime < s.fixedTimestep) {
        problems.add(f, "/physics/maximumDeltaTime", "must not be smaller than fixedTimestep");
        s.maximumDeltaTime = s.fixedTimestep;
    }
    if (auto v = physics.find("queriesHitTriggers"); v != physics.end()) {
        if (v->is_boolean())
            s.queriesHitTriggers = v->get<bool>();
        else
            problems.add(f, "/physics/queriesHitTriggers", "expected true or false");
    }
}

}  // namespace

ProjectSettings ProjectSettings::load(const std::filesystem::path& file, DataProblems& problems) {
    nlohmann::json j;
    if (!readJsonFile(file, j, problems, file.string())) return defaults();
    return fromJson(j, file.string(), problems);
}

ProjectSettings ProjectSettings::fromJson(const nlohmann::json& j, const std::string& f, DataProblems& problems) {
    // The layers in the file rename or add to the built-in ones; those it does not mention keep
    // their names.
    ProjectSettings s = defaults();
    if (!j.is_object()) {
        problems.add(f, "", "expected an object");
        return s;
    }
    reportUnknownKeys(j, {"layers", "tags", "scenes", "physics", "inputAxes", "services"}, f, "", problems);
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            problems.add(f, "/layers", "expected an object of layer number to name");
        } else {
            for (auto& [key, value] : it->items()) {
                int n = -1;
                if (!layerNumber(key, n) || !value.is_string())
                    problems.add(f, "/layers/" + key, "expected a layer number 0..31 with a name");
                else
                    s.layers[n] = value.get<std::string>();
            }
        }
    }
    // Tags are added to the built-in ones, and one that is already there is skipped without a
    // report: ["Player", "Enemy"] adds only "Enemy".
    if (auto it = j.find("tags"); it != j.end()) {
        if (!it->is_array()) {
            problems.add(f, "/tags", "expected an array of strings");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_string())
                    problems.add(f, "/tags/" + std::to_string(i), "expected a string");
                else if (!s.hasTag((*it)[i].get<std::string>()))
                    s.tags.push_back((*it)[i].get<std::string>());
            }
        }
    }
    // A bad entry takes no place in the build list, so in ["a", 3, "b"] the scene "b" gets index
    // 1. The reported path still uses the position in the file.
    if (auto it = j.find("scenes"); it != j.end()) {
        if (!it->is_array()) {
            problems.add(f, "/scenes", "expected an array of scene paths");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                if ((*it)[i].is_string())
                    s.scenes.push_back((*it)[i].get<std::string>());
                else
                    problems.add(f, "/scenes/" + std::to_string(i), "expected a string");
            }
        }
    }
    if (auto it = j.find("physics"); it != j.end()) readPhysics(*it, f, s, problems);
    // Only the outer array is checked here; its entries are stored as they are.
    if (auto it = j.find("inputAxes"); it != j.end()) {
        if (it->is_array())
            s.inputAxes = *it;
        else
            problems.add(f, "/inputAxes", "expected an array");
    }
    if (auto it = j.find("services"); it != j.end()) s.services = ServiceSettings::read(*it, f, "/services", problems);
    return s;
}

// When two layers share a name the lower number wins. Unnamed layers are passed over, so an empty
// name gives -1 and not the first free layer.
int ProjectSettings::layerFromName(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layers[i].empty() && layers[i] == name) return i;
    return -1;
}

std::string ProjectSettings::layerToName(int layer) const {
    if (layer < 0 || layer > 31) return "";
    return layers[layer];
}

// The layer is found by name, so the mask follows it if it moves; with the defaults it is layer 2
// and the mask is 0xFFFFFFFB. If no layer has that name, nothing is left out.
LayerMask ProjectSettings::defaultRaycastMask() const {
    int ignore = layerFromName("Ignore Raycast");
    return ignore >= 0 ? LayerMask::all().without(ignore) : LayerMask::all();
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    for (const auto& t : tags)
        if (t == tag) return true;
    return false;
}

// The first match in build order wins. An entry "scenes/Main.json" is found by that full text, by
// "Main.json" or by "Main", so scenes with the same file name in different folders need the full
// path to be told apart.
int ProjectSettings::sceneIndexOf(std::string_view pathOrName) const {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::filesystem::path p(scenes[i]);
        if (scenes[i] == pathOrName || p.stem().string() == pathOrName || p.filename().string() == pathOrName)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qm
