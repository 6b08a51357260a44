#pragma once

namespace qm {
class Collider;
class GameObject;
class World;
}  // namespace qm

class CharacterControllerBase;

// How the launchers, teleport triggers and the world turner find the character and tell
// its body among those that touch them.
class CharacterBody {
public:
    CharacterBody() = delete;

    // The scene's active character controller, none without one.
    static CharacterControllerBase* Find(const qm::World& a_World);
    // The object a collider belongs to as a body: its rigid body's object, else its own.
    static qm::GameObject& BodyOf(qm::Collider& a_Collider);
    static bool IsCharacter(const CharacterControllerBase* a_Character, qm::Collider& a_Collider);
};
