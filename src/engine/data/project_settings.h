#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/data_problems.h"
#include "engine/data/json_value.h"
#include "engine/data/layer_mask.h"
#include "engine/data/service_settings.h"

namespace qm {

// Project-wide settings from content/project.json: layers, tags, the scene build list,
// physics settings, the default axes of the input-mapping facility and the identifiers
// of the online services.
struct ProjectSettings {
    std::array<std::string, 32> layers{};
    std::vector<std::string> tags;
    std::vector<std::string> scenes;  // build list, paths relative to the content folder
    float fixedTimestep = 0.02f;
    float maximumDeltaTime = 0.1f;
    bool queriesHitTriggers = false;
    float contactOffset = 0.01f;
    // The default axes as read (an array); the input-mapping facility parses them.
    JsonValue inputAxes;
    ServiceSettings services;

    // Built-in layers and tags, used when no project file is loaded (tests).
    static ProjectSettings defaults();
    // Reads the file; problems are added to `problems` and the defaults stay for bad parts.
    static ProjectSettings load(const std::filesystem::path& file, DataProblems& problems);
    // The same for the parsed contents of a project file named `file`.
    static ProjectSettings fromJson(const nlohmann::json& j, const std::string& file, DataProblems& problems);

    // Layer number for a name, or -1.
    int layerFromName(std::string_view name) const;
    // Name of a layer, or "" when unnamed or out of range.
    std::string layerToName(int layer) const;
    // Every layer except "Ignore Raycast".
    LayerMask defaultRaycastMask() const;
    bool hasTag(std::string_view tag) const;
    // Build index of a scene given by path or file name, or -1.
    int sceneIndexOf(std::string_view pathOrName) const;
};

}  // namespace qm
