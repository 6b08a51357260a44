/*
 * Feeds arbitrary bytes to the readers of scenes, projects, input scripts, settings and physics
 * queries, and aborts when a rule about the result is broken. Each target first parses its input
 * and returns 0 for what it cannot use; what is accepted goes into a world or is written out and
 * read back. The hooks, the content project and two sandbox worlds are built on first use and
 * shared by later inputs. releaseSharedWorlds drops the sandboxes, and findTarget picks a target
 * by name.
 */
#include "fuzz/fuzz_targets.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/data/data_limits.h"
#include "engine/data/json_document.h"
#include "engine/data/project_settings.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input_axis.h"
#include "engine/input/input_map.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/physics_query.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/world_factory.h"
#include "engine/settings/settings_store.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/character_controller_base.h"
#include "game/game_registration.h"

namespace qm::fuzz {

namespace {

// A broken rule is a finding: say which and stop.
void require(bool holds, const char* rule) {
    // Not an assert, which would vanish where NDEBUG is defined. The abort is what makes the
    // fuzzer stop and keep the input.
    if (holds) return;
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}

std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    // The bytes are not copied and need not end in a zero, so the view is good only as long as the
    // caller's data.
    return {reinterpret_cast<const char*>(data), size};
}

const RuntimeHooks& hooks() {
    static const RuntimeHooks h = [] {
        // Loading reports problems through the log; thousands of lines a second help nobody.
        Log::setEchoToStderr(false);
        RuntimeHooks r;
        registerEngine(r);
        registerGame(r);
        return r;
    }();
    return h;
}

const std::filesystem::path& contentDir() {
    static const std::filesystem::path dir = QM_CONTENT_DIR;
    return dir;
}

const ProjectSettings& contentProject() {
    // Read from disk once; the scene targets copy it into the options of each new world.
    static const ProjectSettings project = [] {
        DataProblems problems;
        return ProjectSettings::load(contentDir() / "project.json", problems);
    }();
    return project;
}

// Parses like every reader does; false for text that is not a document (with a message).
bool parse(const std::uint8_t* data, std::size_t size, nlohmann::json& out, bool allowComments = true) {
    // A caller that gets false can simply return: that a reason was given is checked here, and the
    // text is then dropped.
    std::string path, message;
    if (parseJsonText(textOf(data, size), out, path, message, {.allowComments = allowComments})) return true;
    require(!message.empty(), "a refused document says why");
    return false;
}

void requireNamed(const DataProblems& problems) {
    for (const auto& p : problems.all()) require(!p.file.empty() && !p.message.empty(), "a problem names its file");
}

// The sandbox, headless, as `sim --scene scenes/sandbox.json` runs it.
std::unique_ptr<GameRuntime> sandbox() {
    WorldSetup setup;
    setup.contentDir = contentDir();
    std::string message;
    std::unique_ptr<GameRuntime> runtime = createRuntime(setup, hooks(), message);
    // This and the next rule abort over the content on disk, not over the input being tried.
    require(runtime != nullptr, "the shipped project loads");
    require(runtime->world().scenes().loadSceneNow("scenes/sandbox.json"), "the sandbox loads");
    return runtime;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The sandboxes kept from input to input (loading one takes most of a second under the
// sanitizers), with where each character started.
struct SharedSandbox {
    // Owns the world in which the controllers of starts live, so those pointers are good only as
    // long as it is.
    std::unique_ptr<GameRuntime> runtime;
    std::vector<std::pair<CharacterControllerBase*, Vec3>> starts;
};
// Never destroyed at exit (the suite drops them with releaseSharedWorlds): their objects
// hold subscriptions to the game's and the log's global lists, which may be gone by then.
std::array<SharedSandbox, 2>& sandboxes() {
    static auto* all = new std::array<SharedSandbox, 2>();
    return *all;
}

SharedSandbox& shared(int which) {
    SharedSandbox& s = sandboxes()[static_cast<std::size_t>(which)];
    // Loads on first use, and again after releaseSharedWorlds has emptied the slot. Slot 0 is
    // moved about by input scripts and slot 1 serves queries, so no script shifts what a query
    // sees. The start positions are taken here, before any script has run.
    if (!s.runtime) {
        s.runtime = sandbox();
        for (CharacterControllerBase* c : s.runtime->world().findObjectsOfType<CharacterControllerBase>())
            s.starts.emplace_back(c, c->transform().position());
    }
    return s;
}

}  // namespace

void releaseSharedWorlds() {
    for (SharedSandbox& s : sandboxes()) {
        // The controller pointers go before the runtime that owns their objects.
        s.starts.clear();
        s.runtime.reset();
    }
}

int sceneFile(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j;
    if (!parse(data, size, j)) return 0;
    WorldOptions options;
    options.project = contentProject();
    options.registry = &hooks().registry;
    options.contentDir = contentDir();
    options.runLifecycle = false;
    World world(std::move(options));
    DataProblems problems;
    SceneLoader loader(world, problems);
    // Whatever lacks "objects" goes to the prefab loader, arrays and plain numbers included, so
    // one target reaches both ways of loading.
    if (j.is_object() && j.contains("objects")) loader.loadSceneJson(j, "fuzz.json");
    else loader.loadPrefabJson(j, "fuzz.json");
    require(world.objectCount() <= DataLimits::kMaxObjectsPerLoad, "a load builds at most the object limit");
    // A file may load in part and still report problems; what may not happen is a file given up
    // without a word.
    require(!loader.unusable() || !problems.empty(), "an unusable file is reported");
    requireNamed(problems);
    return 0;
}

int sceneRun(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j;
    if (!parse(data, size, j) || !j.is_object() || !j.contains("objects")) return 0;
    WorldOptions options;
    options.project = contentProject();
    options.registry = &hooks().registry;
    options.contentDir = contentDir();
    World world(std::move(options));
    // Unlike sceneFile, this target runs the setup hooks and leaves the lifecycle as it is, since
    // frames follow.
    for (const auto& setup : hooks().worldSetup) setup(world);
    DataProblems problems;
    SceneLoader(world, problems).loadSceneJson(j, "fuzz.json");
    requireNamed(problems);
    // Nothing is required afterwards: what counts is that the frames end without a crash or a
    // sanitizer report.
    for (int frame = 0; frame < 4; ++frame) world.runFrame(1.0 / 60.0);
    return 0;
}

int projectFile(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j;
    if (!parse(data, size, j)) return 0;
    DataProblems problems;
    ProjectSettings project = ProjectSettings::fromJson(j, "project.json", problems);
    // Whatever numbers the file holds, fromJson must bring them into these limits. The longest
    // frame may not be shorter than one physics step: with a step of 0.02, a longest frame of 0.01
    // must not come through.
    require(project.fixedTimestep >= 0.001f && project.fixedTimestep <= 1.0f, "the physics step is in range");
    require(project.maximumDeltaTime >= project.fixedTimestep && project.maximumDeltaTime <= 1.0f,
            "the longest frame is in range");
    std::vector<InputAxis> axes;
    // Has to come before project is moved into the options below.
    readInputAxes(project.inputAxes, axes, problems, "project.json");
    requireNamed(problems);
    // A world with these settings runs a long frame to its end.
    WorldOptions options;
    options.project = std::move(project);
    options.registry = &hooks().registry;
    options.contentDir = contentDir();
    World world(std::move(options));
    for (const auto& setup : hooks().worldSetup) setup(world);
    // Ten seconds is ten times the largest maximumDeltaTime let through above, so the frame is
    // longer than the limit for every file.
    world.runFrame(10.0);
    return 0;
}

int inputScript(const std::uint8_t* data, std::size_t size) {
    nlohmann::json j;
    if (!parse(data, size, j)) return 0;
    InputScript script;
    std::string error;
    if (!script.loadJson(j, "fuzz.json", hooks(), error)) {
        require(error.rfind("fuzz.json: ", 0) == 0, "a refused script names the file");
        return 0;
    }
    // One sandbox for every input; each input starts with the character back at its start
    // and no input.
    SharedSandbox& sandbox = shared(0);
    World& world = sandbox.runtime->world();
    // Needed because the world is shared: without it, an input would start where the one before
    // left the character, with its scripted keys still held.
    for (const auto& [controller, start] : sandbox.starts) controller->SpawnAndResetAtPosition(start);
    InputMap::of(world).clearScripted();
    constexpr int kFrames = 24;
    for (int frame = 0; frame < kFrames; ++frame) {
        // The script counts from frame 0 for each input while the shared world runs on. Its input
        // is set before the frame that is to see it. The 24 frames make 0.4 s.
        script.applyFrame(world, frame, hooks());
        world.runFrame(1.0 / 60.0);
    }
    for (ControlledCapsuleCollider* body : world.findObjectsOfType<ControlledCapsuleCollider>()) {
        const Vec3 p = body->GetCapsuleTransform().GetPosition();
        require(finite(p), "the character's place stays finite");
        // Compared exactly, so even a rounding error off the plane counts. A NaN has already been
        // caught by the rule before.
        require(p.z == 0.0f, "the character stays in the game plane");
        require(std::isfinite(body->GetVelocity().x) && std::isfinite(body->GetVelocity().y),
                "the character's velocity stays finite");
    }
    return 0;
}

int settingsFile(const std::uint8_t* data, std::size_t size) {
    // The text goes in and out through readText and toText, so the path need not exist.
    SettingsStore store("/nonexistent/quillmoth-fuzz/settings.json");
    std::vector<std::string> dropped;
    std::string reason;
    if (!store.readText(textOf(data, size), dropped, reason)) {
        require(!reason.empty(), "an unreadable settings file says why");
        return 0;
    }
    // What is kept writes out and reads back whole and unchanged.
    const std::string written = store.toText();
    SettingsStore again("/nonexistent/quillmoth-fuzz/settings.json");
    // Compared with the written text and not with the input, which may be laid out differently or
    // hold entries that were dropped. The vector from the first read is passed in again, so the
    // next rule also needs readText to start it afresh.
    require(again.readText(written, dropped, reason), "written settings read back");
    require(dropped.empty(), "written settings read back without a bad entry");
    require(again.toText() == written, "written settings read back unchanged");
    return 0;
}

int physicsQuery(const std::uint8_t* data, std::size_t size) {
    // Fetched before parsing, which needs this world's project. No frame is run here, so one query
    // does not move the world on for the next.
    World& world = shared(1).runtime->world();
    PhysicsQuery query;
    std::string error;
    if (!parsePhysicsQuery(textOf(data, size), world.project(), query, error)) {
        require(!error.empty(), "a refused query says why");
        return 0;
    }
    const std::string result = runPhysicsQuery(PhysicsWorld::of(world), query);
    nlohmann::json parsed;
    std::string path, message;
    require(parseJsonText(result, parsed, path, message), "a query prints JSON");
    return 0;
}

const std::vector<Target>& targets() {
    // QM_FUZZ_TARGET must be one of these names, so renaming one means changing the build as well.
    static const std::vector<Target> all = {
        {"scene", &sceneFile},       {"scene_run", &sceneRun}, {"project", &projectFile},
        {"input_script", &inputScript}, {"settings", &settingsFile}, {"query", &physicsQuery},
    };
    return all;
}

const Target* findTarget(std::string_view name) {
    // The pointer leads into the static list and stays good until exit; null tells the caller that
    // the name is unknown.
    for (const Target& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace qm::fuzz
