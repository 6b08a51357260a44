#include "engine/data/project_settings.h"

#include <fstream>
#include <sstream>

namespace qm {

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

nlohmann::json parseFile(const std::filesystem::path& file, DataProblems& problems) {
    std::ifstream in(file);
    if (!in) {
        problems.add(file.string(), "", "cannot open file");
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::json::parse(buffer.str(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        problems.add(file.string(), "", std::string("malformed JSON: ") + e.what());
        return nullptr;
    }
}

}  // namespace

ProjectSettings ProjectSettings::load(const std::filesystem::path& file, DataProblems& problems) {
    ProjectSettings s = defaults();
    nlohmann::json j = parseFile(file, problems);
    if (!j.is_object()) {
        if (!j.is_null()) problems.add(file.string(), "", "expected an object");
        return s;
    }
    const std::string f = file.string();
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) {
            problems.add(f, "/layers", "expected an object of layer number to name");
        } else {
            for (auto& [key, value] : it->items()) {
                int n = -1;
                try {
                    n = std::stoi(key);
                } catch (...) {
                }
                if (n < 0 || n > 31 || !value.is_string())
                    problems.add(f, "/layers/" + key, "expected a layer number 0..31 with a name");
                else
                    s.layers[n] = value.get<std::string>();
            }
        }
    }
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
    if (auto it = j.find("physics"); it != j.end() && it->is_object()) {
        auto num = [&](const char* key, float& out) {
            auto v = it->find(key);
            if (v == it->end()) return;
            if (v->is_number())
                out = v->get<float>();
            else
                problems.add(f, std::string("/physics/") + key, "expected a number");
        };
        num("fixedTimestep", s.fixedTimestep);
        num("maximumDeltaTime", s.maximumDeltaTime);
        num("contactOffset", s.contactOffset);
        if (auto v = it->find("queriesHitTriggers"); v != it->end()) {
            if (v->is_boolean())
                s.queriesHitTriggers = v->get<bool>();
            else
                problems.add(f, "/physics/queriesHitTriggers", "expected true or false");
        }
    }
    if (auto it = j.find("inputAxes"); it != j.end()) {
        if (it->is_array())
            s.inputAxes = *it;
        else
            problems.add(f, "/inputAxes", "expected an array");
    }
    return s;
}

int ProjectSettings::layerFromName(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layers[i].empty() && layers[i] == name) return i;
    return -1;
}

std::string ProjectSettings::layerToName(int layer) const {
    if (layer < 0 || layer > 31) return "";
    return layers[layer];
}

LayerMask ProjectSettings::defaultRaycastMask() const {
    int ignore = layerFromName("Ignore Raycast");
    return ignore >= 0 ? LayerMask::all().without(ignore) : LayerMask::all();
}

bool ProjectSettings::hasTag(std::string_view tag) const {
    for (const auto& t : tags)
        if (t == tag) return true;
    return false;
}

int ProjectSettings::sceneIndexOf(std::string_view pathOrName) const {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        std::filesystem::path p(scenes[i]);
        if (scenes[i] == pathOrName || p.stem().string() == pathOrName || p.filename().string() == pathOrName)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace qm
