#include "game/levels/debug_start_play.h"

#include "game/levels/the_manager.h"
#include "game/levels/we.h"

void DebugStartPlay::start() {
    if (theManager* manager = We::theM.get()) manager->inGame = true;
}
