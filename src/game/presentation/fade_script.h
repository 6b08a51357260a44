#pragma once

#include "engine/core/component.h"

// Fades its object's sprite: at start and every 0.02 s after, the sprite colour loses 0.05
// of alpha (a sprite starting opaque is gone after 0.4 s). Alpha stops at 0.
class FadeScript final : public qm::Component {
    QM_COMPONENT(FadeScript)

public:
    void start() override;

private:
    void Fade();
};
