/*
 * Hands its object to the world at start, for removal after a set delay.
 */
#include "game/presentation/self_destroy_script.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"

void SelfDestroyScript::visitFields(qm::FieldVisitor& v) { v.field("time", time, "Seconds until the object is removed"); }

void SelfDestroyScript::start() { world().destroy(gameObject(), time); }
