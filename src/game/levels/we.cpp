#include "game/levels/we.h"

#include "game/levels/the_manager.h"

bool We::IsMobile = false;
qm::InputMap* We::eui = nullptr;
qm::Ref<theManager> We::theM;
std::string We::test;
