/*
 * Makes the menu components known to the engine and binds names to the methods that controls call.
 * registerMenus adds the component types first, then runs the four helpers, each of which fills in
 * the operations for one area of the menus. Last, it appends a trace source that reports the open
 * panel of the main menu. A new menu component needs an add call there, plus an addOperation call
 * for each method that a control should reach by name.
 */
#include "game/ui/ui_registration.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/ui/ui_text.h"
#include "game/input/controll.h"
#include "game/input/joy_controll.h"
#include "game/levels/game_rule.h"
#include "game/ui/capture_shoot.h"
#include "game/ui/change_character.h"
#include "game/ui/huancong.h"
#include "game/ui/hint_key_label.h"
#include "game/ui/key_bindings_page.h"
#include "game/ui/level_object.h"
#include "game/ui/logo_start.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/option_menu.h"
#include "game/ui/panel_instance.h"
#include "game/ui/panels_manager.h"
#include "game/ui/select_the_level.h"
#include "game/ui/slide.h"
#include "game/ui/wenzitiao.h"
#include "game/ui/window_mod.h"

namespace {

// The PanelsManager operations take a panel's object name or nothing. OpenPanel, ClosePanel and
// SetPreviousPanel work on a PanelInstance pointer and are not offered by name.
void registerPanelOperations(qm::ComponentRegistry& r) {
    r.addOperation<PanelsManager>("OpenPanelByName", &PanelsManager::OpenPanelByName);
    r.addOperation<PanelsManager>("OpenPanelByNameNoPreviousSave", &PanelsManager::OpenPanelByNameNoPreviousSave);
    r.addOperation<PanelsManager>("ClosePanelByName", &PanelsManager::ClosePanelByName);
    r.addOperation<PanelsManager>("TogglePanelByName", &PanelsManager::TogglePanelByName);
    r.addOperation<PanelsManager>("CloseAllPanels", &PanelsManager::CloseAllPanels);
    r.addOperation<PanelsManager>("DisableAllPanels", &PanelsManager::DisableAllPanels);
    r.addOperation<PanelsManager>("CloseAllPanelsInTheScene", &PanelsManager::CloseAllPanelsInTheScene);
    r.addOperation<PanelsManager>("OpenPreviousPanel", &PanelsManager::OpenPreviousPanel);
    // These two names match the animation events that PanelInstance::onAnimationEvent handles, so
    // the same methods can be reached from an event or from an operation.
    r.addOperation<PanelInstance>("Opend", &PanelInstance::Opend);
    r.addOperation<PanelInstance>("Closed", &PanelInstance::Closed);
}

void registerMenuOperations(qm::ComponentRegistry& r) {
    // Lets controls call the panel operations, such as OpenPanelByName, on a MainMenuManager
    // without listing them a second time. registerMenus calls registerPanelOperations first, so
    // that list is already filled here.
    r.inheritOperations(MainMenuManager::kTypeName, PanelsManager::kTypeName);
    r.addOperation<MainMenuManager>("startGame", &MainMenuManager::startGame);
    r.addOperation<MainMenuManager>("startTutorial", &MainMenuManager::startTutorial);
    r.addOperation<MainMenuManager>("LocalGame", &MainMenuManager::LocalGame);
    r.addOperation<MainMenuManager>("TutorialGame", &MainMenuManager::TutorialGame);
    r.addOperation<MainMenuManager>("playScene", &MainMenuManager::playScene);
    r.addOperation<MainMenuManager>("BackGame", &MainMenuManager::BackGame);
    r.addOperation<MainMenuManager>("backMenu", &MainMenuManager::backMenu);
    r.addOperation<MainMenuManager>("closeGamePanel", &MainMenuManager::closeGamePanel);
    r.addOperation<MainMenuManager>("playmusic", &MainMenuManager::playmusic);
    r.addOperation<MainMenuManager>("ExitGame", &MainMenuManager::ExitGame);
    r.addOperation<MainMenuManager>("showExitPanel", &MainMenuManager::showExitPanel);
    r.addOperation<MainMenuManager>("closeExitPanel", &MainMenuManager::closeExitPanel);
    r.addOperation<MainMenuManager>("showBackImage", &MainMenuManager::showBackImage);
    r.addOperation<MainMenuManager>("showCursor", &MainMenuManager::showCursor);
    r.addOperation<MainMenuManager>("openControll", &MainMenuManager::openControll);
}

// Besides the option menu, this covers the text, controller and key binding operations.
void registerOptionOperations(qm::ComponentRegistry& r) {
    r.addOperation<optionMenu>("game_Language", &optionMenu::game_Language);
    r.addOperation<optionMenu>("game_togglescreen", &optionMenu::game_togglescreen);
    r.addOperation<optionMenu>("game_toggleresolution", &optionMenu::game_toggleresolution);
    r.addOperation<optionMenu>("gfx_textureQuality", &optionMenu::gfx_textureQuality);
    r.addOperation<optionMenu>("game_Music", &optionMenu::game_Music);
    r.addOperation<optionMenu>("game_Sound", &optionMenu::game_Sound);
    r.addOperation<optionMenu>("game_Bri", &optionMenu::game_Bri);
    r.addOperation<optionMenu>("setJoyImage", &optionMenu::setJoyImage);
    r.addOperation<optionMenu>("changecolor", &optionMenu::changecolor);
    r.addOperation<optionMenu>("bofang", &optionMenu::bofang);
    r.addOperation<optionMenu>("buttonSound", &optionMenu::buttonSound);
    r.addOperation<wenzitiao>("changeText", &wenzitiao::changeText);
    // registerMenus does not add JoyControll or Controll as component types; only their operations
    // are registered here.
    r.addOperation<JoyControll>("showTu", &JoyControll::showTu);
    r.addOperation<JoyControll>("zhendong", &JoyControll::zhendong);
    r.addOperation<KeyBindingsPage>("switchDevice", &KeyBindingsPage::switchDevice);
    r.addOperation<KeyBindingsPage>("resetDefaults", &KeyBindingsPage::resetDefaults);
    r.addOperation<KeyBindingsPage>("listen", &KeyBindingsPage::listen);
    r.addOperation<Controll>("Jump", &Controll::Jump);
    r.addOperation<Controll>("JumpUp", &Controll::JumpUp);
}

void registerLevelSelectionOperations(qm::ComponentRegistry& r) {
    r.addOperation<selectTheLevel>("Drag", &selectTheLevel::Drag);
    r.addOperation<selectTheLevel>("setReadyStart", &selectTheLevel::setReadyStart);
    r.addOperation<selectTheLevel>("startLevel", &selectTheLevel::startLevel);
    // chongzhi and init are separate operations, so whoever calls them has to keep the order:
    // cards are created by the first and positioned by the second.
    r.addOperation<selectTheLevel>("chongzhi", &selectTheLevel::chongzhi);
    r.addOperation<selectTheLevel>("init", &selectTheLevel::init);
    r.addOperation<levelObject>("animaOver", &levelObject::animaOver);
    r.addOperation<levelObject>("xiaoshi", &levelObject::xiaoshi);
    using GameRuleTrack = void (GameRule::*)(int);
    // The casts select the versions taking one int. An overloaded method name has no single type,
    // so the template could not deduce which one is meant.
    r.addOperation<GameRule>("playloopmusic", static_cast<GameRuleTrack>(&GameRule::playloopmusic));
    r.addOperation<GameRule>("playmusic", static_cast<GameRuleTrack>(&GameRule::playmusic));
    r.addOperation<CaptureShoot>("CapruerScreen", &CaptureShoot::CapruerScreen);
}

}  // namespace

void registerMenus(qm::RuntimeHooks& hooks) {
    // A reference to the registry inside hooks, so everything added below lands in the caller's
    // object.
    qm::ComponentRegistry& r = hooks.registry;
    r.add<PanelInstance>();
    r.add<PanelsManager>();
    r.add<MainMenuManager>();
    r.add<LogoStart>();
    r.add<optionMenu>();
    r.add<wenzitiao>();
    r.add<huancong>();
    r.add<selectTheLevel>();
    r.add<levelObject>();
    r.add<WindowMod>();
    r.add<CaptureShoot>();
    r.add<GameRule>();
    r.add<changeCharacter>();
    r.add<slide>();
    r.add<KeyBindingsPage>();
    r.add<HintKeyLabel>();
    registerPanelOperations(r);
    registerMenuOperations(r);
    registerOptionOperations(r);
    registerLevelSelectionOperations(r);
    // The callback captures nothing and looks up the menu each time it runs, so it reports the
    // menu that exists then, not the one at registration. It uses MainMenuManager::menu and
    // ignores the world it is given.
    hooks.traceSources.push_back([](qm::World&, nlohmann::json& line) {
        MainMenuManager* menu = MainMenuManager::menu.get();
        // The "panel" key is written even without a menu. An empty string therefore means either
        // that there is no main menu or that it has no current panel.
        line["panel"] = menu ? menu->currentPanelName() : std::string();
    });
}
