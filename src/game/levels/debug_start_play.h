#pragma once

#include "engine/core/component.h"

// Level debugging: starts play as soon as the scene runs, where the menu would otherwise
// set the game manager's inGame. With the menu live (the scene was started from it) it
// leaves that to the menu.
class DebugStartPlay final : public qm::Component {
    QM_COMPONENT(DebugStartPlay)

public:
    void start() override;
};
