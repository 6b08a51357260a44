#pragma once

#include "engine/core/component.h"

// Adds an "Effects" section to the F1 debug overlay (when the world has one): the quality
// level, the camera's image passes, live particles, after-image copies and the rumble
// requests, next to the frame time the overlay shows, to judge what the effects cost.
class EffectsDebugSection final : public qm::Component {
    QM_COMPONENT(EffectsDebugSection)

public:
    void onEnable() override;
    void onDisable() override;

private:
    void Draw();

    int m_SectionId = 0;
};
