#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace qm {

class SettingsStore;
class World;
struct RuntimeHooks;

struct WorldSetup {
    std::filesystem::path contentDir;
    std::filesystem::path settingsDir;  // empty: no stored settings
    bool strict = false;
};

// A world with its project settings, stored settings and the engine's and game's set-up.
class GameRuntime {
public:
    GameRuntime();
    ~GameRuntime();
    World& world() { return *world_; }
    SettingsStore* settings() { return settings_.get(); }

private:
    friend std::unique_ptr<GameRuntime> createRuntime(const WorldSetup&, const RuntimeHooks&, std::string&);
    std::unique_ptr<SettingsStore> settings_;  // outlives the world, which flushes it
    std::unique_ptr<World> world_;
};

// Null with a one-line `message` when the project file is unusable (in strict mode: has
// any problem).
std::unique_ptr<GameRuntime> createRuntime(const WorldSetup& setup, const RuntimeHooks& hooks, std::string& message);

}  // namespace qm
