/*
 * Shifts its object along world x by a fixed distance per physics step, whatever its own rotation;
 * a negative `one` drifts right.
 */
#include "game/presentation/cloud_move.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"

void cloudMove::visitFields(qm::FieldVisitor& v) { v.field("one", one, "World units to the left per physics step"); }

void cloudMove::physicsStep() { transform().translate(qm::Vec3(-one, 0.0f, 0.0f), qm::Space::World); }
