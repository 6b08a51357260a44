#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"
#include "game/levels/menu_hand_over.h"
#include "game/ui/panels_manager.h"

namespace qm {
class AudioSource;
class SceneLoadOperation;
class UiImage;
}  // namespace qm

class optionMenu;
class selectTheLevel;

// The main menu: created once in the menu scene and kept across scene loads. Plays the menu
// music and the background video, starts a new game, the level selection, the tutorial or
// a scene of the extras, pauses play ("GamePanel", time scale 0, the listener muted),
// applies the cancel key's rules and brings the player back to the menu.
class MainMenuManager final : public PanelsManager, public MenuHandOver {
    QM_COMPONENT(MainMenuManager)

public:
    // The live menu manager, set on its first frame.
    static qm::Ref<MainMenuManager> menu;

    qm::Ref<qm::GameObject> logo;
    qm::Ref<qm::GameObject> huancong;
    qm::Ref<qm::AudioSource> backgrounMusic;
    std::vector<std::string> backmusics;
    qm::Ref<qm::GameObject> exitPanel;
    qm::Ref<qm::GameObject> backgroundImage;
    qm::Ref<selectTheLevel> selectLevel;
    qm::Ref<qm::GameObject> loading;
    qm::Ref<optionMenu> opM;
    float version = 1.4f;
    int nowMusic = 0;
    qm::Ref<qm::GameObject> fingerJoy;
    // The bar on the loading overlay that shows how far a scene load has come.
    qm::Ref<qm::UiImage> loadingProgress;

    static constexpr int kMenuScene = 0;
    static constexpr int kGameScene = 1;
    static constexpr int kTutorialScene = 2;

    void startGame();
    void startTutorial();
    void LocalGame();
    void TutorialGame();
    // Loads a scene by path from the extras (the sandbox); play starts once it is loaded,
    // as in every scene without a rule object.
    void playScene(const std::string& path);
    void readyGame() override;
    void fadeChosenLevel() override;
    void applyBrightness() override;
    void readyTutorial() override;
    void hideLoading() override;
    void BackGame();
    void backMenu();
    void closeGamePanel();
    void playmusic(int i);
    void ExitGame();
    void showExitPanel();
    void closeExitPanel();
    void showBackImage(bool a);
    void showCursor();
    void openControll();
    // Hides the on-screen controls.
    void closeControll();

    int executionOrder() const override { return -1000; }
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

private:
    void prepareLoad(bool showCover);
    qm::Routine loadScene(std::string scene);
    qm::Routine returnHome();
    qm::Routine rotateMusic(float seconds);
    void setNavigation(bool on);
    void applyCancelRules();
    void stopMenuMusic();
    void finishStart();
    void showLoadProgress(float progress);

    qm::RoutineHandle rotation_;
};
