/*
 * Looks the menu up by interface, so callers need no concrete type.
 */
#include "game/levels/menu_hand_over.h"

#include "engine/core/world.h"

MenuHandOver* MenuHandOver::Find(qm::World& world) { return world.findObjectOfType<MenuHandOver>(); }
