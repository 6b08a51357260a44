#include "game/levels/debug_start_play.h"

#include "game/levels/menu_hand_over.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"

void DebugStartPlay::start() {
    // Started from the menu, play begins when the menu hands it over.
    if (MenuHandOver::Find(world())) return;
    if (theManager* manager = We::theM.get()) manager->inGame = true;
}
