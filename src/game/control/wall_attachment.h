#pragma once

#include "engine/math/vec3.h"
#include "game/collision/rotate_method.h"

class ControlledCapsuleCollider;

// The wall a wall-attached module clings to, and the moves they share: tilting the capsule
// along the wall and back upright, pressing it against the wall, and pinning a contact
// point to the wall so that a moving wall carries the character.
class WallAttachment {
public:
    // The side contact's normal, z = 0.
    qm::Vec3 m_WallNormal;
    // Along the wall, the direction closest to world up.
    qm::Vec3 m_UpDirection;
    // Pivot of the tilt onto the wall and back: the top under an overhang.
    RotateMethod m_RotateMethod = RotateMethod::FromBottom;

    void Reset();
    // Reads the wall from the side contact.
    void UpdateWallFrame(ControlledCapsuleCollider& a_Collider);
    // Turns the capsule along the wall when there is room.
    void Tilt(ControlledCapsuleCollider& a_Collider) const;
    // Could the capsule turn along the wall (about its bottom)?
    bool CanTilt(ControlledCapsuleCollider& a_Collider) const;
    // Moves the capsule onto the wall.
    void Snap(ControlledCapsuleCollider& a_Collider) const;
    void Start(ControlledCapsuleCollider& a_Collider) const;
    // Turns the capsule back upright.
    void End(ControlledCapsuleCollider& a_Collider) const;
    // There is room to stand upright.
    bool CanEnd(ControlledCapsuleCollider& a_Collider) const;
    void PlaceMovingColPoint(ControlledCapsuleCollider& a_Collider) const;
};
