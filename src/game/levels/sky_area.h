#pragma once

#include "engine/core/component.h"

namespace qm {
class GameObject;
}

// The sky area of the sky flights as the level switcher sees it: the bounds the character
// loops in and the object that travels with it. The mechanisms' `flyAlways` implements it;
// the level flow sits beside the mechanisms and must not include them.
class SkyArea : public qm::Component {
public:
    // Data files name the sky area by its component.
    static constexpr const char* kTypeName = "flyAlways";

    virtual float getSkyUp() const = 0;
    virtual float getSkyDown() const = 0;
    virtual float getSkyRight() const = 0;
    // Moved with the character at every loop and at the ending's teleport; none when unset.
    virtual qm::GameObject* GetTrail() const = 0;
};
