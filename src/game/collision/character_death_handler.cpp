/*
 * Finds a world's death handler by testing component types and passes a reported death to it.
 */
#include "game/collision/character_death_handler.h"

#include "engine/core/world.h"

CharacterDeathHandler* CharacterDeathHandler::Find(const qm::World& a_World) {
    // CharacterDeathHandler does not derive from qm::Component, so this casts across to the
    // interface; the first active match wins.
    for (qm::Component* c : a_World.components())
        if (c->isActiveAndEnabled())
            if (auto* handler = dynamic_cast<CharacterDeathHandler*>(c)) return handler;
    return nullptr;
}

bool CharacterDeathHandler::Report(const qm::World& a_World, std::string_view a_Cause, const qm::GameObject* a_Source) {
    CharacterDeathHandler* handler = Find(a_World);
    if (!handler) return false;
    handler->OnCharacterDeath(a_Cause, a_Source);
    return true;
}
