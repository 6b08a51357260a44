/*
 * The default pose setters write straight to the object's transform without a collision test or a
 * contact refresh, so a caller that needs current contacts must call UpdateContextInfo afterwards.
 */
#include "game/collision/controlled_collider.h"

#include "engine/data/field_visitor.h"

void ControlledCollider::SetPosition(qm::Vec3 a_Position) { transform().setPosition(a_Position); }

void ControlledCollider::SetRotation(qm::Quat a_Rotation) { transform().setRotation(a_Rotation); }

// A body that overrides neither method of this pair refuses alignment and keeps its rotation.
bool ControlledCollider::CanAlignWithNormal(qm::Vec3 /*a_Normal*/, RotateMethod /*a_Method*/) { return false; }

void ControlledCollider::RotateToAlignWithNormal(qm::Vec3 /*a_Normal*/, RotateMethod /*a_Method*/) {}

void ControlledCollider::visitFields(qm::FieldVisitor& v) {
    v.field("m_LayerMask", m_LayerMask, "Layermask used for all collisions in collider");
}
