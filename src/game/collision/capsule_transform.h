#pragma once

#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "game/collision/capsule_resize_method.h"
#include "game/collision/rotate_method.h"

class ControlledCapsuleCollider;

// The pose of the character's capsule: center, axis and length (between the hemisphere
// centers). The collider's live pose writes every change through to the collider's scene
// object; a copy (CreateCopy) is scratch that never touches the scene. Every pose stays in
// the game plane: its center at z = 0 and its axis without depth. Fit tests use the
// owning collider's radius, margins, layer mask and default length. No setter checks for
// room: callers test first (CanMove, CanRotate, CanBeResized) and then apply.
class CapsuleTransform {
public:
    // The owning collider; a copy keeps it so that its fit tests match the character.
    qm::Ref<ControlledCapsuleCollider> m_CapsuleCollider;

    CapsuleTransform CreateCopy() const;
    void OverrideValues(const CapsuleTransform& a_ToCopyFrom);

    qm::Vec3 GetPosition() const { return m_Position; }
    // With a_UseOriginalLength: where the end would be at the collider's default length.
    qm::Vec3 GetUpCenter(bool a_UseOriginalLength = false) const;
    qm::Vec3 GetDownCenter(bool a_UseOriginalLength = false) const;
    qm::Vec3 GetUpDirection() const { return m_UpDirection; }
    qm::Vec3 GetRightDirection() const;
    qm::Quat GetRotation() const;
    float GetLength() const { return m_Length; }
    CapsuleResizeMethod GetLastResizeMethod() const { return m_LastResizeMethod; }
    bool IsCopy() const { return m_IsCopy; }

    void SetPosition(qm::Vec3 a_Position);
    void Move(qm::Vec3 a_Movement);
    void SetUpCenter(qm::Vec3 a_Position);
    void SetDownCenter(qm::Vec3 a_Position);
    void Rotate(qm::Vec3 a_NewUpDirection, RotateMethod a_Method);
    void SetUpDirection(qm::Vec3 a_NewUpDirection);
    void SetLength(float a_Length, CapsuleResizeMethod a_Method, CapsuleResizeMethod a_RestoreMethod);

    // Fit tests: one engine query each; none changes the pose.
    bool CanExistHere() const;
    bool CanMove(qm::Vec3 a_Movement, bool a_UseMargin) const;
    bool CanRotate(qm::Vec3 a_NewUpDirection, RotateMethod a_Method) const;
    bool CanBeResized(float a_Length, CapsuleResizeMethod a_Method) const;
    bool IsBeingSquished(float a_SquishRadius) const;

private:
    // The collider to write to, or null for a copy or an unowned pose.
    ControlledCapsuleCollider* WriteTarget() const;
    void WritePosition() const;
    void WriteRotation() const;
    void KeepInGamePlane();
    // Is the capsule between the two centers with this radius free of the collider's mask?
    bool IsClear(qm::Vec3 a_Bottom, qm::Vec3 a_Top, float a_Radius) const;

    qm::Vec3 m_Position;
    qm::Vec3 m_UpDirection{0.0f, 1.0f, 0.0f};
    float m_Length = 0.0f;
    CapsuleResizeMethod m_LastResizeMethod = CapsuleResizeMethod::FromCenter;
    bool m_IsCopy = false;
};
