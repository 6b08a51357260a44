#pragma once

#include "engine/core/component.h"

namespace qm {
class Routine;
}

// On each level card's image: takes the end of the card's covering animation (load the
// game) and fades the card away once the game scene has started.
class levelObject final : public qm::Component {
    QM_COMPONENT(levelObject)

public:
    void animaOver();
    void xiaoshi();

    bool onAnimationEvent(std::string_view name) override;

private:
    qm::Routine hiding();
};
