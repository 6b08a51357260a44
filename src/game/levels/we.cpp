#include "game/levels/we.h"

#include "game/input/controll.h"
#include "game/input/game_manager_view.h"
#include "game/levels/the_manager.h"

bool We::IsMobile = false;
qm::InputMap* We::eui = nullptr;
qm::Ref<theManager> We::theM;
std::string We::test;

namespace {

// Input and movement read the game manager through the view their folder owns; wherever the
// global references are linked in, the view answers from them.
const bool kGameManagerViewInstalled = [] {
    GameManagerView::Install({
        .inGame = [] { return We::theM && We::theM->inGame; },
        .controll = []() -> Controll* { return We::theM ? We::theM->controll.get() : nullptr; },
        .eui = [] { return We::eui; },
    });
    return true;
}();

}  // namespace
