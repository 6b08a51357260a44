/*
 * Applies a fixed angle per frame without time scaling, so the default of -5 makes a full turn in
 * 72 frames.
 */
#include "game/mechanisms/rotating.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"

void Rotating::visitFields(qm::FieldVisitor& v) { v.field("speed", speed, "Degrees per frame about its own z axis"); }

void Rotating::update() { transform().rotate(qm::Vec3(0.0f, 0.0f, 1.0f), speed, qm::Space::Self); }
