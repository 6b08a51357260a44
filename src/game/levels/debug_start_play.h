#pragma once

#include "engine/core/component.h"

// Level debugging: starts play as soon as the scene runs, where the menu would otherwise
// set the game manager's inGame.
class DebugStartPlay final : public qm::Component {
    QM_COMPONENT(DebugStartPlay)

public:
    void start() override;
};
