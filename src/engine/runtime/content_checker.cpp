/*
 * Loads content files one after another and gathers the problems the loaders report into one list,
 * which checkContent prints and counts. Without requested files, defaultFiles supplies the project
 * file and the JSON files under three folders. checkFile then chooses a loader from the file name
 * or the top-level keys, using the project settings loaded once beforehand.
 */
#include "engine/runtime/content_checker.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input_axis.h"
#include "engine/log/log.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm {

namespace {

std::vector<std::string> defaultFiles(const std::filesystem::path& contentDir) {
    std::vector<std::string> files;
    if (std::filesystem::exists(contentDir / "project.json")) files.push_back((contentDir / "project.json").string());
    for (const char* folder : {"scenes", "prefabs", "levels"}) {
        std::filesystem::path dir = contentDir / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".json") found.push_back(entry.path().string());
        // Directory iteration has no fixed order; sorting keeps the report the same from run to
        // run.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

// The order of the tests decides the kind: the name project.json first, then an "events" key for
// an input script, then "objects" for a scene, and whatever is left is loaded as a prefab. A file
// with both keys is checked as an input script.
void checkFile(const std::string& file, const std::filesystem::path& contentDir, const ProjectSettings& project,
               const RuntimeHooks& hooks, DataProblems& problems) {
    nlohmann::json j;
    if (!readJsonFile(file, j, problems, file)) return;
    if (std::filesystem::path(file).filename() == "project.json") {
        ProjectSettings loaded = ProjectSettings::load(file, problems);
        std::vector<InputAxis> axes;
        readInputAxes(loaded.inputAxes, axes, problems, file);
        return;
    }
    if (j.is_object() && j.contains("events")) {
        InputScript script;
        std::string error;
        // Drops the leading part up to the first ": ", since the file is already given separately:
        // "a.json: bad frame" becomes "bad frame".
        if (!script.loadJson(j, file, hooks, error)) problems.add(file, "", error.substr(error.find(": ") + 2));
        return;
    }
    WorldOptions options;
    options.project = project;
    options.registry = &hooks.registry;
    options.contentDir = contentDir;
    options.runLifecycle = false;
    // A new world for each file, so objects loaded from one do not mix with those of the next.
    World world(std::move(options));
    DataProblems local;
    SceneLoader loader(world, local);
    if (j.is_object() && j.contains("objects")) {
        loader.loadSceneJson(j, file);
    } else {
        loader.loadPrefab(std::filesystem::absolute(file));
    }
    problems.append(local);
}

}  // namespace

int checkContent(const std::vector<std::string>& requested, const std::filesystem::path& contentDir,
                 const RuntimeHooks& hooks, std::ostream& out) {
    std::vector<std::string> files = requested.empty() ? defaultFiles(contentDir) : requested;
    // Kept out of the report: when project.json is among the files, checkFile loads it again and
    // its problems would be listed twice.
    DataProblems projectProblems;
    ProjectSettings project = ProjectSettings::load(contentDir / "project.json", projectProblems);
    DataProblems problems;
    // Checking nothing is no success: a missing content folder or project file is a problem.
    std::error_code ec;
    if (requested.empty() && !std::filesystem::is_directory(contentDir, ec))
        problems.add(contentDir.string(), "", "content folder not found");
    else if (requested.empty() && !std::filesystem::exists(contentDir / "project.json", ec))
        problems.add((contentDir / "project.json").string(), "", "cannot open file");
    // Loading runs components' set-up code; keep its log lines out of the report.
    bool echo = Log::echoToStderr();
    Log::setEchoToStderr(false);
    for (const auto& file : files) checkFile(file, contentDir, project, hooks, problems);
    // Puts back the caller's setting, which may have been off already.
    Log::setEchoToStderr(echo);
    for (const auto& p : problems.all()) out << p.text() << '\n';
    if (problems.empty())
        out << "ok: " << files.size() << " file" << (files.size() == 1 ? "" : "s") << " checked\n";
    return static_cast<int>(problems.size());
}

}  // namespace qm
