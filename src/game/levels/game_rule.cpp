/*
 * Finishes the menu's hand-over, then starts the music and applies brightness; without a game
 * manager it does none of this.
 */
#include "game/levels/game_rule.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/menu_hand_over.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"

void GameRule::visitFields(qm::FieldVisitor& v) {
    v.field("levelSwitcher", levelSwitcher);
    visitMusicFields(v);
}

void GameRule::start() {
    theManager* manager = We::theM.get();
    if (!manager) return;
    if (MenuHandOver* menu = MenuHandOver::Find(world())) {
        // Zero or more is a chosen level; a negative number is a new game, as in the level
        // switcher's start().
        if (manager->levelNum >= 0) menu->fadeChosenLevel();
        else menu->readyGame();
    }
    startSceneMusic();
    if (MenuHandOver* menu = MenuHandOver::Find(world())) menu->applyBrightness();
}
