/*
 * Drives the flow between menu and play from one object that outlives scene loads. To start play,
 * prepareLoad silences the menu and raises the overlays, then loadScene runs; the new scene hands
 * over through readyGame or readyTutorial, or loadScene does so itself where there is no
 * "GameRule". From then on theManager's inGame decides which cancel rules update applies. BackGame
 * ends play, and returnHome reopens "Home" after a pause.
 */
#include "game/ui/main_menu_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/platform/application.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_video_player.h"
#include "game/input/controll.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/ui/key_bindings_page.h"
#include "game/ui/option_menu.h"
#include "game/ui/panel_instance.h"
#include "game/ui/select_the_level.h"

qm::Ref<MainMenuManager> MainMenuManager::menu;

namespace {

constexpr const char* kVersionKey = "version";
constexpr const char* kLanguageKey = "language";
constexpr const char* kMusicKey = "musicValue";
constexpr const char* kSoundKey = "soundValue";

float storedFloat(qm::World& world, const char* key, float absent) {
    const qm::SettingsStore* s = world.settings();
    return s ? s->getFloat(key, absent) : absent;
}

void setActive(const qm::Ref<qm::GameObject>& go, bool active) {
    if (qm::GameObject* g = go.get()) g->setActive(active);
}

}  // namespace

void MainMenuManager::visitFields(qm::FieldVisitor& v) {
    visitPanelFields(v);
    v.field("logo", logo, "the splash");
    v.field("huancong", huancong, "loading overlay with the animated loading text");
    v.field("backgrounMusic", backgrounMusic);
    v.field("backmusics", backmusics, "menu music clips, played in turn");
    v.field("exitPanel", exitPanel, "the quit dialog; its child \"Button\" gets the focus");
    v.field("backgroundImage", backgroundImage, "the animated background (a video player)");
    v.field("selectLevel", selectLevel);
    v.field("loading", loading, "shown while a played scene loads");
    v.field("opM", opM);
    v.field("version", version, "settings version of this build");
    v.field("nowMusic", nowMusic);
    v.field("fingerJoy", fingerJoy, "the on-screen joystick's root");
    v.field("loadingProgress", loadingProgress, "bar (a filled image) showing how far a load has come");
}

void MainMenuManager::awake() {
    // Returning to the menu scene loads a second copy: the first manager stays.
    if (MainMenuManager* live = menu.get(); live && live != this) {
        gameObject().setActive(false);
        world().destroy(gameObject());
        return;
    }
    world().dontDestroyOnLoad(gameObject());
    // A stored version below this build's, or none (read as 0), sets the language to 1 and loads
    // the default input axes; the other options stay. The new version is stored at once, so with
    // 1.4 this happens a single time until `version` is raised.
    if (qm::SettingsStore* store = world().settings(); store && store->getFloat(kVersionKey, 0.0f) < version) {
        store->setFloat(kVersionKey, version);
        store->setInt(kLanguageKey, 1);
        qm::InputMap::of(world()).loadDefaultAxes();
    }
    // With an active splash, LogoStart opens "Home" itself once its texts have faded in.
    if (qm::GameObject* splash = logo.get(); !splash || !splash->activeSelf()) OpenPanelByName("Home");
}

void MainMenuManager::start() {
    menu = this;
    playmusic(0);
}

// --- music -------------------------------------------------------------------------------

void MainMenuManager::playmusic(int i) {
    qm::AudioSource* source = backgrounMusic.get();
    // A bad index changes nothing: the running clip and its timer go on. An empty list ends here
    // too, which keeps rotateMusic's modulo from dividing by zero.
    if (!source || i < 0 || i >= static_cast<int>(backmusics.size())) return;
    nowMusic = i;
    source->stop();
    source->clipName = backmusics[static_cast<std::size_t>(i)];
    source->loop = false;
    source->play();
    qm::AudioClip* clip = source->clip();
    // One timer at a time: without this, the timer of a clip cut short would later switch tracks
    // in the middle of the next. When rotateMusic makes the call, the routine stopped is the
    // caller itself, so nothing may follow playmusic there.
    stopRoutine(rotation_);
    rotation_ = startRoutine(rotateMusic(clip ? clip->length() : 0.0f));
}

qm::Routine MainMenuManager::rotateMusic(float seconds) {
    // A missing clip would rotate every frame; it waits a second instead.
    co_await qm::WaitSeconds{seconds > 0.0f ? seconds : 1.0f};
    // With three clips, 2 is followed by (2 + 1) % 3 = 0.
    playmusic((nowMusic + 1) % static_cast<int>(backmusics.size()));
}

void MainMenuManager::stopMenuMusic() {
    // The timer has to stop along with the source, or the next menu clip would start during play.
    stopRoutine(rotation_);
    rotation_ = {};
    if (qm::AudioSource* source = backgrounMusic.get()) source->stop();
}

// --- starting play -----------------------------------------------------------------------

void MainMenuManager::startGame() {
    theManager* manager = We::theM.get();
    if (!manager) return;
    // With nowLevel below 0 the selection is skipped and play starts at once. levelNum -1 marks
    // this case: LocalGame raises huancong for it and readyGame lowers it again.
    if (manager->nowLevel < 0) {
        ClosePanelByName("Home");
        // From here until inGame is set, `ready` makes applyCancelRules ignore the cancel button,
        // so it cannot change panels during the load.
        manager->ready = true;
        manager->levelNum = -1;
        LocalGame();
        return;
    }
    selectTheLevel* selector = selectLevel.get();
    if (selector) selector->chongzhi();
    OpenPanelByName("SelectLevel");
    if (selector) selector->init();
}

void MainMenuManager::startTutorial() {
    if (qm::GameObject* joy = fingerJoy.get()) joy->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    ClosePanelByName("Home");
    if (theManager* manager = We::theM.get()) manager->ready = true;
    TutorialGame();
}

void MainMenuManager::prepareLoad(bool showCover) {
    setActive(loading, true);
    // Without this the bar would start at the 1.0 the last load left.
    showLoadProgress(0.0f);
    if (qm::GameObject* bg = backgroundImage.get())
        if (auto* video = bg->getComponent<qm::UiVideoPlayer>()) video->stop();
    stopMenuMusic();
    showBackImage(false);
    if (showCover) setActive(huancong, true);
}

void MainMenuManager::LocalGame() {
    theManager* manager = We::theM.get();
    prepareLoad(manager && manager->levelNum == -1);
    startRoutine(loadScene(std::to_string(kGameScene)));
}

void MainMenuManager::TutorialGame() {
    prepareLoad(true);
    startRoutine(loadScene(std::to_string(kTutorialScene)));
}

void MainMenuManager::playScene(const std::string& path) {
    ClosePanelByName(currentPanelName());
    if (theManager* manager = We::theM.get()) manager->ready = true;
    prepareLoad(true);
    startRoutine(loadScene(path));
}

void MainMenuManager::showLoadProgress(float progress) {
    if (qm::UiImage* bar = loadingProgress.get()) bar->fillAmount = progress;
}

// `scene` is taken by value because the routine outlives the call: callers pass a temporary from
// to_string or a reference they were given themselves.
qm::Routine MainMenuManager::loadScene(std::string scene) {
    co_await qm::NextFrame{};
    std::shared_ptr<qm::SceneLoadOperation> op;
    // Digits alone are a scene index, so "1" loads scene 1; any other string, an empty one
    // included, goes to the path overload.
    bool byIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
    op = byIndex ? world().scenes().loadSceneAsync(std::stoi(scene)) : world().scenes().loadSceneAsync(scene);
    while (op->progress() < 0.9f) {
        showLoadProgress(op->progress());
        co_await qm::NextFrame{};
    }
    // isDone ends the wait, not the progress: at 0.9 the scene does not yet count as loaded, and
    // findByName below needs its objects.
    while (!op->isDone()) {
        showLoadProgress(op->progress());
        co_await qm::NextFrame{};
    }
    // Where a "GameRule" exists, the overlays stay up until readyGame or hideLoading is called.
    showLoadProgress(1.0f);
    // A scene without a rule object to take the hand-over (the extras, a stand-in) starts
    // play as soon as it is there.
    if (!world().findByName("GameRule")) finishStart();
}

void MainMenuManager::finishStart() {
    readyTutorial();
    hideLoading();
}

void MainMenuManager::hideLoading() {
    setActive(huancong, false);
    setActive(loading, false);
}

void MainMenuManager::setNavigation(bool on) {
    if (qm::UiEventSystem* events = qm::UiEventSystem::current(world())) events->sendNavigationEvents = on;
}

void MainMenuManager::readyTutorial() {
    theManager* manager = We::theM.get();
    if (!manager) return;
    // Null in a scene without a rule object; optionMenu's game_Music reaches the scene's music
    // source through it.
    manager->gameRule = world().findByName("GameRule");
    if (Controll* controls = manager->controll.get()) controls->init();
    manager->inGame = true;
    openControll();
    setNavigation(true);
}

void MainMenuManager::readyGame() {
    theManager* manager = We::theM.get();
    readyTutorial();
    if (MainMenuManager* live = menu.get()) {
        if (manager && manager->levelNum < 0) {
            setActive(live->huancong, false);
        } else if (selectTheLevel* selector = live->selectLevel.get()) {
            // The selection's panel is off while "SelectLevel" closes and on again afterwards, so
            // it is ready for the next time the selection opens.
            setActive(selector->panel, false);
            live->ClosePanelByName("SelectLevel");
            setActive(selector->panel, true);
        }
    }
    setActive(loading, false);
}

void MainMenuManager::fadeChosenLevel() {
    if (selectTheLevel* selector = selectLevel.get()) selector->objectHiding();
}

void MainMenuManager::applyBrightness() {
    if (optionMenu* options = opM.get()) options->game_Bri();
}

void MainMenuManager::openControll() {
    if (theManager* manager = We::theM.get())
        if (Controll* controls = manager->controll.get()) controls->gameObject().setActive(true);
}

void MainMenuManager::closeControll() {
    if (theManager* manager = We::theM.get())
        if (Controll* controls = manager->controll.get()) controls->gameObject().setActive(false);
}

// --- pause and the way back --------------------------------------------------------------

void MainMenuManager::closeGamePanel() {
    // Undoes the pause but leaves the on-screen controls hidden; applyCancelRules calls
    // openControll after it. The sound volume comes from the store, as the pause set the listener
    // to 0 and the player may have changed the option meanwhile.
    ClosePanelByName("GamePanel");
    world().time().setTimeScale(1.0f);
    const float sound = storedFloat(world(), kSoundKey, 1.0f);
    qm::AudioSystem::of(world()).setListenerVolume(sound);
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world()))
        if (qm::AudioSource* checkpoint = switcher->myaudio.get()) checkpoint->volume = sound;
}

void MainMenuManager::BackGame() {
    // Navigation stays off until returnHome turns it on again, so keys and pad move no selection
    // while huancong covers the change.
    setNavigation(false);
    world().time().setTimeScale(1.0f);
    qm::AudioSystem::of(world()).setListenerVolume(storedFloat(world(), kMusicKey, 1.0f));
    CloseAllPanels();
    showBackImage(true);
    // Has to be cleared here: with the panels closed and inGame still true, an escape or a lost
    // focus would open the pause panel over the loading overlay.
    if (theManager* manager = We::theM.get()) manager->inGame = false;
    closeControll();
    setActive(huancong, true);
    if (selectTheLevel* selector = selectLevel.get()) selector->chongzhi();
    world().scenes().loadSceneAsync(kMenuScene);
    startRoutine(returnHome());
}

void MainMenuManager::backMenu() { startRoutine(returnHome()); }

qm::Routine MainMenuManager::returnHome() {
    co_await qm::WaitSeconds{2.0f};
    if (qm::GameObject* bg = backgroundImage.get())
        if (auto* video = bg->getComponent<qm::UiVideoPlayer>()) video->play();
    playmusic(0);
    setActive(huancong, false);
    OpenPanelByName("Home");
    // Cleared after "Home" is open, so that no way back from it to a panel used in play is left.
    setPreviousPanel = nullptr;
    if (PanelInstance* home = GetPanel("Home")) home->PanelBefore = nullptr;
    setNavigation(true);
}

void MainMenuManager::update() { applyCancelRules(); }

void MainMenuManager::applyCancelRules() {
    qm::UiEventSystem* events = qm::UiEventSystem::current(world());
    PanelInstance* current = currentPanel.get();
    // Puts the focus back on the panel's forcus object when nothing is selected, so keys and pad
    // have a place to start from.
    if (events && !events->selected() && current)
        if (qm::GameObject* f = current->forcus.get()) events->setSelectedGameObject(f);

    // A key being bound on the controls page is not a cancel.
    if (KeyBindingsPage::Capturing(world())) return;
    theManager* manager = We::theM.get();
    const qm::InputMap& input = qm::InputMap::of(world());
    if (manager && manager->inGame) {
        // `current` was taken at the top of the call, so the key release that opens the pause
        // cannot close it again in the same frame.
        if (!current) {
            // Losing the window's focus pauses too: the player has gone elsewhere.
            if (input.getKeyUp("escape") || input.getButtonUp("CancelJoy") || input.frameDevices().focusLost()) {
                qm::AudioSystem::of(world()).setListenerVolume(0.0f);
                OpenPanelByName("GamePanel");
                world().time().setTimeScale(0.0f);
                closeControll();
            }
        } else if (input.getButtonUp("Cancel")) {
            // Cancel on the pause panel resumes play, on the option panels goes one panel back,
            // and on any other does nothing.
            const std::string name = current->gameObject().name();
            if (name == "GamePanel") {
                closeGamePanel();
                openControll();
            } else if (name == "Volume" || name == "Graphics" || name == "GameOption" || name == "Controll" ||
                       name == "Bindings") {
                OpenPreviousPanel();
            }
        }
        return;
    }
    if (input.getButtonUp("Cancel") && !(manager && manager->ready)) {
        OpenPreviousPanel();
        if (optionMenu* options = opM.get()) options->buttonSound(1);
    }
}

// --- the rest ----------------------------------------------------------------------------

void MainMenuManager::ExitGame() { qm::Application::of(world()).quit(); }

void MainMenuManager::showExitPanel() {
    qm::GameObject* dialog = exitPanel.get();
    if (!dialog) return;
    dialog->setActive(true);
    qm::UiEventSystem* events = qm::UiEventSystem::current(world());
    if (!events) return;
    // Cleared first: if the dialog has no "Button", nothing is selected and the next
    // applyCancelRules gives the focus to the current panel.
    events->setSelectedGameObject(nullptr);
    if (qm::Transform* button = dialog->transform().find("Button")) events->setSelectedGameObject(&button->gameObject());
}

void MainMenuManager::closeExitPanel() {
    setActive(exitPanel, false);
    qm::UiEventSystem* events = qm::UiEventSystem::current(world());
    if (!events) return;
    events->setSelectedGameObject(nullptr);
    // The focus goes to "Home", whichever panel is current.
    if (PanelInstance* home = GetPanel("Home"))
        if (qm::GameObject* f = home->forcus.get()) events->setSelectedGameObject(f);
}

void MainMenuManager::showBackImage(bool a) { setActive(backgroundImage, a); }

void MainMenuManager::showCursor() { qm::Application::of(world()).setCursorVisible(true); }
