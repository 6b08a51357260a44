#include "game/input/game_manager_view.h"

namespace {

// Constant-initialised, so it reads as empty before any dynamic initialisation runs.
constinit GameManagerView::Answers s_GameManagerAnswers{};

}  // namespace

void GameManagerView::Install(const Answers& a_Answers) { s_GameManagerAnswers = a_Answers; }

bool GameManagerView::IsInGame() { return s_GameManagerAnswers.inGame && s_GameManagerAnswers.inGame(); }

Controll* GameManagerView::GetControll() { return s_GameManagerAnswers.controll ? s_GameManagerAnswers.controll() : nullptr; }

qm::InputMap* GameManagerView::GetInputFacility() { return s_GameManagerAnswers.eui ? s_GameManagerAnswers.eui() : nullptr; }
