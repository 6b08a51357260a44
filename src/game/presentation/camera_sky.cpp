/*
 * Shifts its object along the world's x axis whatever its rotation; 60 frames at speed 0.5 make 30
 * units.
 */
#include "game/presentation/camera_sky.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"

void CameraSky::visitFields(qm::FieldVisitor& v) {
    v.field("move", move, "Scroll while set");
    v.field("speed", speed, "World units per frame along x");
}

void CameraSky::update() {
    if (move) transform().translate(qm::Vec3(speed, 0.0f, 0.0f), qm::Space::World);
}
