#pragma once

#include "game/levels/we.h"

namespace qm::test {

// Clears the game's global references, so the next world starts as a fresh game does.
inline void resetGameGlobals() {
    We::theM = nullptr;
    We::eui = nullptr;
}

}  // namespace qm::test
