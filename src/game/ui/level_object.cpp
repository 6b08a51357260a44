/*
 * Reacts to the end of a card's animation by starting the local game through the main menu and
 * closing the selector's panel. Separately, it can fade its own image out and then tell the menu
 * that the game is ready.
 */
#include "game/ui/level_object.h"

#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui_image.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/select_the_level.h"

bool levelObject::onAnimationEvent(std::string_view name) {
    if (name != "animaOver") return false;
    animaOver();
    return true;
}

void levelObject::animaOver() {
    // card image -> card -> container -> selector
    const qm::Transform* up = &transform();
    // Stops early at a missing parent, which leaves no selector; the game is still started then.
    for (int i = 0; i < 3 && up; ++i) up = up->parent();
    selectTheLevel* selector = up ? up->gameObject().getComponent<selectTheLevel>() : nullptr;
    if (selector) selector->clearQi();
    if (MainMenuManager* menu = MainMenuManager::menu.get()) {
        menu->LocalGame();
        if (selector)
            if (qm::GameObject* p = selector->panel.get()) p->setActive(false);
    }
}

void levelObject::xiaoshi() { startRoutine(hiding()); }

qm::Routine levelObject::hiding() {
    co_await qm::WaitRealSeconds{1.0f};
    // Takes 0.01 off the alpha per frame, so a full fade needs 100 frames, about 1.7 seconds at 60
    // frames per second.
    for (int i = 0; i < 100; ++i) {
        if (qm::UiImage* image = getComponent<qm::UiImage>()) image->color.a -= 0.01f;
        co_await qm::NextFrame{};
    }
    if (MainMenuManager* menu = MainMenuManager::menu.get()) menu->readyGame();
}
