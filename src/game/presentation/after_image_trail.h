#pragma once

#include "engine/core/component.h"

// The after-image trail as the sprite animator sees it: restarted whenever the character
// faces its default direction again. The visual effects' trail component (PlayerTrailScript)
// derives from it, so the animator's `playerTrail` field can name it before it exists.
class AfterImageTrail : public qm::Component {
public:
    // Data files and messages name the trail component.
    static constexpr const char* kTypeName = "PlayerTrailScript";

    virtual void PlayerTrail() = 0;
};
