#pragma once

namespace qm {
class InputMap;
}
class Controll;

// What input and movement read of the game manager and the global references: whether
// play runs, the on-screen controls and the input-mapping facility. The level flow owns
// those; it installs the answers here (game/levels/we.cpp) so that the input and control
// folders below it need not include it. Before anything is installed play does not run and
// there is nothing to read, as with no game manager.
class GameManagerView {
public:
    struct Answers {
        bool (*inGame)() = nullptr;
        Controll* (*controll)() = nullptr;
        qm::InputMap* (*eui)() = nullptr;
    };

    GameManagerView() = delete;

    static void Install(const Answers& a_Answers);

    // A game manager exists and its play is running.
    static bool IsInGame();
    // The game manager's on-screen controls; none without a game manager.
    static Controll* GetControll();
    // The input-mapping facility of the global references; none before it is found.
    static qm::InputMap* GetInputFacility();
};
