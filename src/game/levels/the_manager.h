#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Controll;

// The game manager: created with the menu, survives scene loads. Holds whether play is
// running or a start is under way, the chosen and the last reached level, the on-screen
// controls, and turns level completion into achievements.
class theManager final : public qm::Component {
    QM_COMPONENT(theManager)

public:
    int TargetFrameRate = 60;
    bool IsMobile = false;
    // Play is running: player input is processed and the pause key watched.
    bool inGame = false;
    // A game start is under way.
    bool ready = false;
    // Level for the next played scene; -1 for a new game.
    int levelNum = 0;
    // Last reached level, -1 when none.
    int nowLevel = -1;
    qm::Ref<Controll> controll;
    qm::Ref<qm::GameObject> gameRule;
    bool getAch = false;

    // Counts the completed levels and unlocks the achievement that count earns.
    void checkAchievement();
    // Unlocks achievement `i` (0..3) when a Play Games player is signed in.
    void toSetAchieve(int i, int count);

    // Achievement index earned by exactly this many completed levels, or -1.
    static int AchievementForCount(int a_Count);

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onDestroy() override;
};
