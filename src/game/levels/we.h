#pragma once

#include <string>

#include "engine/core/ref.h"

namespace qm {
class InputMap;
}

class theManager;

// The game's few global references, read by every script. The game manager fills them at
// creation and clears them when it goes, so one world after another starts clean.
class We {
public:
    We() = delete;

    static bool IsMobile;
    // The input-mapping facility the game manager found; none before it exists.
    static qm::InputMap* eui;
    // The first game manager created; a later one never replaces it.
    static qm::Ref<theManager> theM;
    static std::string test;
};
