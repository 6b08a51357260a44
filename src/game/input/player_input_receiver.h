#pragma once

#include "engine/core/component.h"

class PlayerInput;

// The character controller as the player input sees it. Input sits below control, so the
// input knows the controller it feeds only as this base, which CharacterControllerBase
// extends; the controller's own header stays out of the input folder.
class PlayerInputReceiver : public qm::Component {
public:
    // Data files and messages name the controller, whose abstract base this is.
    static constexpr const char* kTypeName = "CharacterControllerBase";

    virtual void SetPlayerInput(PlayerInput* a_PlayerInput) = 0;
    virtual void clearInputMovement() = 0;
};
