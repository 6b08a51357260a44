#pragma once

namespace qm {
class World;
}

// What a played scene's rule object asks of the main menu, which lives above the level
// flow: finishing the hand-over once the scene has started, and the options' brightness.
// The main menu manager implements it.
class MenuHandOver {
public:
    virtual ~MenuHandOver() = default;

    // The live main menu of the world, or null when the scene runs without one.
    static MenuHandOver* Find(qm::World& world);

    // Play starts: the menu's readyGame.
    virtual void readyGame() = 0;
    // The chosen level's card fades out, then readyGame follows.
    virtual void fadeChosenLevel() = 0;
    // The options component applies the stored brightness to the scene's camera.
    virtual void applyBrightness() = 0;
    // The tutorial has started: the menu's loading overlays go.
    virtual void hideLoading() = 0;
    // The tutorial's play starts: the menu's readyTutorial.
    virtual void readyTutorial() = 0;
};
