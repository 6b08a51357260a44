// quillmoth query: one physics query against a scene, hits printed as JSON.
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/content_location.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/physics_query.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/scene_argument.h"
#include "engine/runtime/world_factory.h"

int runQueryCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    std::string scene, queryText;
    // An option at the very end has no value and is reported as incomplete. A value is taken as it
    // stands: `--scene --query X` makes "--query" the scene and then refuses X.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size()) scene = args[++i];
        else if (args[i] == "--query" && i + 1 < args.size()) queryText = args[++i];
        else return failCommand("query: unknown or incomplete option '" + args[i] + "'");
    }
    if (scene.empty() || queryText.empty()) return failCommand("query needs --scene PATH --query JSON");

    // Not turned back on in this command, so a failure shows as the one line from failCommand.
    qm::Log::setEchoToStderr(false);
    qm::WorldSetup setup;
    std::string message;
    if (!qm::ContentLocator::locate(setup.contentDir, message)) return failCommand(message);
    auto runtime = qm::createRuntime(setup, hooks, message);
    if (!runtime) return failCommand(message);
    qm::World& world = runtime->world();
    qm::PhysicsQuery q;
    // Needs the project from the runtime, so it cannot be parsed earlier, but it comes before the
    // scene so that a bad query costs no load.
    if (!qm::parsePhysicsQuery(queryText, world.project(), q, message)) return failCommand(message);
    bool loaded = world.scenes().loadSceneNow(qm::scenePathOfArgument(world, scene));
    const qm::DataProblems& problems = world.scenes().lastProblems();
    // A scene that loaded with problems is refused too, since hits from it could mislead; only the
    // first problem is quoted.
    if (!loaded || !problems.empty()) {
        message = "cannot load scene '" + scene + "'";
        if (!problems.empty()) message += ": " + problems.all().front().text();
        return failCommand(message);
    }

    std::cout << qm::runPhysicsQuery(qm::PhysicsWorld::of(world), q) << '\n';
    return 0;
}
