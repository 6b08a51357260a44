#pragma once

#include <string_view>

namespace qm {
class GameObject;
class World;
}  // namespace qm

// Where a decided death of the character goes. The level flow implements it (its level
// switcher restarts the level); the collision and control code that decides a death (a
// particle hit, a fatal landing) reports it here without knowing the level flow.
class CharacterDeathHandler {
public:
    virtual ~CharacterDeathHandler() = default;

    // A death decided by `a_Cause` (a short word: "fall", "particle", "squish", ...) at
    // `a_Source` (the hazard, the emitter, or the character itself). Ignored while the
    // handler is already restarting the level.
    virtual void OnCharacterDeath(std::string_view a_Cause, const qm::GameObject* a_Source) = 0;

    // The active handler of this world; none when the scene has no level flow.
    static CharacterDeathHandler* Find(const qm::World& a_World);
    // Reports to the world's handler; false (and nothing happens) when there is none.
    static bool Report(const qm::World& a_World, std::string_view a_Cause, const qm::GameObject* a_Source);
};
