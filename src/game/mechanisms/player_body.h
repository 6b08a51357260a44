#pragma once

namespace qm {
class Collider;
class GameObject;
class World;
}  // namespace qm

class GroundedCharacterController;

// How the mechanisms tell the character's body from other bodies: it lies on the player
// layer (physics layer 31), and its grounded controller sits on the body's object.
class PlayerBody {
public:
    static constexpr int kLayer = 31;

    PlayerBody() = delete;

    static bool IsOnPlayerLayer(const qm::GameObject& a_Object);
    static bool IsPlayerBody(const qm::Collider& a_Other);
    // The grounded controller of the body a collider belongs to (on the collider's object or
    // on its rigid body's); none for any other body.
    static GroundedCharacterController* ControllerOf(const qm::Collider& a_Other);
    // The character the level switcher holds; in a scene without level flow (the sandbox)
    // the scene's grounded character. None without either.
    static GroundedCharacterController* Character(const qm::World& a_World);
};
