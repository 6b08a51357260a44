#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_map.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/world_factory.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui_event_system.h"
#include "game/ui/main_menu_manager.h"
#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace qm::test {

// The menu scene of the content folder running headless with its own stored settings.
// `settingsJson`, when given, is the settings file the run starts with; a signed-in
// player profile is there too.
class MenuRun {
public:
    explicit MenuRun(const std::string& settingsJson = "") {
        if (!settingsJson.empty()) dir_.write("settings/settings.json", settingsJson);
        // A signed-in player, so the game services sign in silently and no sign-in dialog
        // opens over the menu.
        dir_.write("settings/profile.json",
                   R"({"player": {"id": "local-test", "name": "Tester", "signedIn": true}, "achievements": []})");
        WorldSetup setup;
        setup.contentDir = defaultContentDir();
        setup.settingsDir = dir_.path() / "settings";
        std::string message;
        runtime_ = createRuntime(setup, gameHooks(), message);
        if (!runtime_ || !runtime_->world().scenes().loadSceneNow("scenes/menu.json"))
            throw std::runtime_error("cannot start the menu: " + message);
    }

    World& world() { return runtime_->world(); }
    SettingsStore& settings() { return *runtime_->settings(); }
    DeviceState& devices() { return InputMap::of(world()).devices(); }
    MainMenuManager& menu() { return *MainMenuManager::menu.get(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world().runFrame(1.0 / 60.0);
    }
    // Until the splash has gone (Home is open beneath it well before).
    void pastSplash() {
        for (int i = 0; i < 1200 && find("Menu/Logo").activeSelf(); ++i) frames(1);
        frames(20);  // Home's opening animation
    }
    // A key pressed and released over two frames (the release is what the menus react to).
    void key(const std::string& name) {
        devices().setKey(name, true);
        frames(1);
        devices().setKey(name, false);
        frames(1);
    }
    GameObject& find(const std::string& path) {
        GameObject* go = world().find(path, true);
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = find(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    std::string panel() { return MainMenuManager::menu ? menu().currentPanelName() : ""; }
    std::string focus() {
        UiEventSystem* e = UiEventSystem::current(world());
        return e ? e->selectedPath() : "";
    }

private:
    TempDir dir_;
    std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace qm::test
