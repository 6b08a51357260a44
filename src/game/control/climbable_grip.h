#pragma once

#include <vector>

#include "engine/data/layer_mask.h"
#include "engine/math/vec3.h"
#include "engine/physics/collider.h"

class Climbable;
class GroundedControllerAbilityModule;

// What the ladder and the net climbs do alike, for the climbing module it belongs to: find
// the climbable around the character, open a one-way platform underfoot, test and make the
// grab, jump off or let go with the release button, and pin the character to the climbable
// so that a moving one carries it along. How the stick moves the character and which edges
// hold it stay with each climb.
class ClimbableGrip {
public:
    // The grip is a member of a_Module and lives exactly as long as it does.
    explicit ClimbableGrip(GroundedControllerAbilityModule& a_Module) : m_Module(a_Module) {}

    // The first collider within the reach of the character on the mask, trigger volumes
    // included and in the order the physics query returns them, that carries a T.
    template <class T>
    T* Find(float a_ReachRadius, qm::LayerMask a_Mask) const {
        for (qm::Collider* collider : FindAround(a_ReachRadius, a_Mask))
            if (T* climbable = collider->getComponent<T>()) return climbable;
        return nullptr;
    }

    // Grounded with pass-through on and "Move" down: the one-way platform underfoot lets
    // the character's body through.
    void TryDisablingPlatforms(bool a_CanPassThroughOneWayPlatforms) const;
    qm::Vec3 GetPosition() const;
    // "Move" points up or down and the capsule can move, without the cast margin, from
    // where it is to a_Point on the climbable.
    bool CanGrab(qm::Vec3 a_Point) const;
    // The start of a climb: the capsule is put at a_Point.
    void SnapTo(qm::Vec3 a_Point) const;
    // Held on the climbable: the capsule is put back at a_Point and the contacts refreshed.
    void HoldAt(qm::Vec3 a_Point) const;
    // A cached jump jumps off: straight up at the given speed (or the controller's own jump
    // speed), sideways with the stick. Refused while the previous jump is still recent.
    bool TryJump(float a_VerticalJumpVelocity, float a_HorizontalJumpVelocity,
                 bool a_UseNormalVerticalJumpVelocity) const;
    // The "ClimbRelease" button exists and went down this step: the character stops dead.
    bool TryRelease() const;
    // One moving contact point on the climbable's object, at the capsule's position and
    // along the climbable's up direction.
    void PlaceMovingColPoint(Climbable& a_Climbable) const;

private:
    std::vector<qm::Collider*> FindAround(float a_ReachRadius, qm::LayerMask a_Mask) const;

    GroundedControllerAbilityModule& m_Module;
};
