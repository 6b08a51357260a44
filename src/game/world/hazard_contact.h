#pragma once

namespace qm {
class Collider;
}

class ControlledCapsuleCollider;

// How the contact hazards recognise the character: by its controlled capsule collider on
// the touching body (the collider's object or its rigid body's object).
class HazardContact {
public:
    HazardContact() = delete;

    // None for a body that is not the character.
    static ControlledCapsuleCollider* CharacterOf(const qm::Collider* a_Other);
};
