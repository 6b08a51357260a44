// quillmoth map: a level of a scene drawn from the side at a small scale, as a PNG or text.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/errors_only_log.h"
#include "engine/core/world.h"
#include "engine/render/png_writer.h"
#include "engine/runtime/content_location.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/scene_argument.h"
#include "engine/runtime/world_factory.h"
#include "game/levels/level_map.h"

namespace {

struct MapArgs {
    std::string scene = "1";
    std::string level;
    std::string out;
    double scale = -1.0;  // cells a unit; the format's own default when not given
};

// The largest side of a map, in cells: a 400-unit level at 4 px a unit fits with room.
constexpr int kMaxSide = 8192;

// The size test has to come first: for a text shorter than `end` the subtraction would wrap and
// compare would throw. Case counts, so "map.PNG" does not end with ".png".
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Returns the message for the first bad option, or an empty string when `out` is ready to use. The
// readers move `i` past a value, and an option given twice keeps its last value.
std::string parseMap(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks, MapArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        std::string problem;
        if (takeSceneOrLevel(args, i, hooks, out.scene, out.level, problem)) {
            if (!problem.empty()) return problem;
            if (out.level == "-1") return "--level needs a level number from 0 (a new game has no level to map)";
        } else if (a == "--out") {
            if (!takeValue(args, i, v) || v.empty()) return "--out needs a file (.png for a picture, .txt for text)";
            out.out = v;
        } else if (a == "--scale") {
            if (!takeValue(args, i, v) || !parseNumberArgument(v, out.scale) || !(out.scale >= 0.05) || out.scale > 64)
                return "--scale needs cells a unit from 0.05 to 64";
        } else {
            return "map: unknown option '" + a + "' (see --help)";
        }
    }
    if (out.level.empty() || out.out.empty()) return "map needs --level N and --out FILE.png|FILE.txt";
    if (!endsWith(out.out, ".png") && !endsWith(out.out, ".txt")) return "--out needs a .png or .txt file, not " + out.out;
    return {};
}

std::string legend() {
    std::string out;
    // Starts at 1, so mark 0 gets no line in the legend.
    for (int m = 1; m < LevelMap::kMarks; ++m) {
        const auto mark = static_cast<LevelMap::Mark>(m);
        out += std::string("  ") + LevelMap::symbol(mark) + "  " + LevelMap::describe(mark) + "\n";
    }
    return out;
}

bool writeMap(const LevelMap& map, const std::string& file, std::string& error) {
    if (endsWith(file, ".png")) return qm::PngWriter::write(file, map.width(), map.height(), map.rgba(), error);
    std::ofstream out(file, std::ios::trunc);
    out << map.text();
    // Closing pushes out the buffered text, so the test below also sees a failure that only shows
    // at that point, such as a full disk.
    out.close();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace

int runMapCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    MapArgs options;
    if (std::string problem = parseMap(args, hooks, options); !problem.empty()) return failCommand(problem);
    const bool text = endsWith(options.out, ".txt");
    // Still -1 when `--scale` was not given, since an accepted scale is at least 0.05. At the
    // defaults a 100-unit stretch takes 400 cells in a picture and 100 in text.
    if (options.scale < 0) options.scale = text ? 1.0 : 4.0;
    int level = 0;
    // The text already passed the launch option's validate in takeSceneOrLevel; the number is for
    // LevelMap, while the hooks get the text.
    std::from_chars(options.level.data(), options.level.data() + options.level.size(), level);

    // Declared before `runtime`, so it is in force while the runtime is created and the scene
    // loads.
    ErrorsOnlyLog quiet;
    std::string message;
    qm::WorldSetup setup;
    std::unique_ptr<qm::GameRuntime> runtime;
    // A failure here leaves `runtime` null; it and the later failures all end in the one report
    // below, with `message` as the reason.
    if (qm::ContentLocator::locate(setup.contentDir, message)) runtime = qm::createRuntime(setup, hooks, message);
    LevelMap map;
    bool ok = runtime && qm::loadSceneArgument(runtime->world(), options.scene, message);
    if (ok) {
        // One frame, so the level stands as its play begins.
        hooks.applyLaunchValues(runtime->world(), {{"--level", options.level}});
        runtime->world().runFrame(1.0 / 60.0);
        // The file is opened only after the map was built, so a level that cannot be mapped leaves
        // an existing file as it was.
        ok = LevelMap::build(runtime->world(), level, options.scale, kMaxSide, map, message) &&
             writeMap(map, options.out, message);
    }
    // The world is gone from here on, and the report reads `map` afterwards, so a LevelMap must
    // not refer back to the world it was built from.
    runtime.reset();
    if (!ok) return failCommand("map: level " + options.level + " of scene " + options.scene + ": " + message);

    // Ordered as low x, low y, high x, high y, which is why the printout pairs 0 with 2 and 1 with
    // 3.
    const auto area = map.area();
    std::printf("map: level %s of scene %s: x %.1f to %.1f, y %.1f to %.1f at %g cells a unit, %d x %d, in %s\n",
                options.level.c_str(), options.scene.c_str(), area[0], area[2], area[1], area[3], map.cellsPerUnit(),
                map.width(), map.height(), options.out.c_str());
    if (text) std::printf("%s", legend().c_str());
    return 0;
}
