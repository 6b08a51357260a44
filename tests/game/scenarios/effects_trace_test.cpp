// Effects never change play: the sandbox run through every effect's moment (landing, running
// into a wall, a dash, swimming, wall sliding, the jetpack) traces the same, bit for bit,
// with every effect component taken out of the content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/headless_runner.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

const std::set<std::string> kEffects = {
    "OnCollisionParticleSpawner", "OnJumpParticleSpawner", "OnRunParticleSpawner", "OnWallSlideParticleSpawner",
    "OnSwimParticleRespaner", "JetpackVisuals", "DashArrow", "PlayerTrailScript", "canYing", "FadeScript",
    "SelfDestroyScript", "CameraSky", "cloudMove", "CloudMangage", "AnimationFList", "MovementStateText",
    "BrightnessSaturationAndContrast", "SpriteOutline", "AutoDestroyParticleSystem", "Logger", "HardLandingRumble",
    "EffectsDebugSection", "ParticleSystem"};

// Drops every effect component (and the sprite animator's link to the trail) from a tree.
int strip(Json& j) {
    int removed = 0;
    if (j.is_object()) {
        if (auto it = j.find("components"); it != j.end() && it->is_array()) {
            Json kept = Json::array();
            for (Json& c : *it) {
                if (kEffects.count(c.value("type", ""))) {
                    ++removed;
                    continue;
                }
                c.erase("playerTrail");
                kept.push_back(c);
            }
            *it = kept;
        }
        for (auto& [key, value] : j.items()) removed += strip(value);
    } else if (j.is_array()) {
        for (Json& e : j) removed += strip(e);
    }
    return removed;
}

int stripFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    Json j = Json::parse(in, nullptr, true, true);
    const int removed = strip(j);
    std::ofstream(file) << j.dump(1);
    return removed;
}

Json script() {
    Json e = Json::array();
    auto axis = [&](int f, float v) { e.push_back({{"frame", f}, {"axis", "MoveRL"}, {"value", v}}); };
    auto jump = [&](int f, bool down) { e.push_back({{"frame", f}, {"button", "Jump"}, {"down", down}}); };
    auto place = [&](int f, float x, float y) { e.push_back({{"frame", f}, {"place", {x, y}}}); };
    axis(5, 1.0f);  // run: run dust, into the steps (a bump), jumps and landings
    jump(60, true);
    jump(80, false);
    jump(140, true);
    jump(160, false);
    e.push_back({{"frame", 200}, {"button", "Dash"}, {"down", true}});
    e.push_back({{"frame", 203}, {"button", "Dash"}, {"down", false}});
    place(260, 100.0f, 1.0f);  // into the pool: bubbles
    axis(262, 0.4f);
    place(420, 136.5f, 2.0f);  // the shaft: run up the east wall, cling, let go and slide
    axis(422, 1.0f);
    jump(440, true);
    jump(470, false);
    axis(520, 0.0f);
    place(620, 156.0f, 1.0f);  // through the jetpack zone, then fly
    axis(622, 1.0f);
    axis(680, 0.0f);
    jump(700, true);
    jump(840, false);
    return {{"events", e}};
}

std::vector<std::string> runLines(const std::filesystem::path& contentDir, const std::string& input) {
    qm::test::TempDir dir;
    qm::SimOptions options;
    options.scene = "scenes/sandbox.json";
    options.frames = 960;
    options.inputScript = input;
    options.contentDir = contentDir;
    options.traceFile = (dir.path() / "trace.jsonl").string();
    qm::test::runTrace(options);
    std::vector<std::string> lines;
    std::ifstream in(options.traceFile);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(EffectsTrace, TheSandboxRunTracesTheSameWithAndWithoutEffects) {
    qm::test::TempDir dir;
    const std::string input = dir.write("input.json", script().dump()).string();
    const std::filesystem::path plain = dir.path() / "content";
    std::filesystem::copy(qm::defaultContentDir(), plain, std::filesystem::copy_options::recursive);
    int removed = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(plain))
        if (entry.path().extension() == ".json" && entry.path().filename() != "project.json")
            removed += stripFile(entry.path());
    ASSERT_GT(removed, 30) << "the effects were not found in the content";

    const std::vector<std::string> with = runLines(qm::defaultContentDir(), input);
    const std::vector<std::string> without = runLines(plain, input);
    ASSERT_EQ(with.size(), without.size());
    std::set<std::string> modules;
    bool dashed = false;
    for (std::size_t i = 0; i < with.size(); ++i) {
        ASSERT_EQ(with[i], without[i]) << "first difference at trace line " << i;
        const Json line = Json::parse(with[i]);
        modules.insert(line["module"].get<std::string>());
        dashed = dashed || line["vel"][0].get<float>() == 22.0f;  // a dash lasts one step: seen by its speed
    }
    // The run reached the moments the effects answer to.
    EXPECT_TRUE(dashed);
    for (const char* m : {"Swim", "WallRun", "WallSlide", "Jetpack"}) EXPECT_TRUE(modules.count(m)) << m;
}

}  // namespace
