/*
 * Keeps the capsule's pose as a center, an up direction and a length, and answers whether a
 * changed pose would fit. Setters change these values, flatten them into the game plane and,
 * through WritePosition and WriteRotation, pass them on to the collider's object. They do not test
 * for obstacles: callers ask CanMove, CanRotate or CanBeResized first. A copy runs the same code
 * but has no write target, so it can be used for trying out poses. The length runs between the two
 * end sphere centers, so length 1 with radius 0.5 stands 2 tall.
 */
#include "game/collision/capsule_transform.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Quat;
using qm::Vec3;

CapsuleTransform CapsuleTransform::CreateCopy() const {
    CapsuleTransform copy;
    // Set before the values are taken over, because OverrideValues writes to the collider's object
    // unless this is a copy.
    copy.m_IsCopy = true;
    copy.OverrideValues(*this);
    return copy;
}

// Whether this pose is a copy stays as it was, so overriding a live pose with a copy's values also
// moves the object.
void CapsuleTransform::OverrideValues(const CapsuleTransform& a_ToCopyFrom) {
    m_CapsuleCollider = a_ToCopyFrom.m_CapsuleCollider;
    m_Position = a_ToCopyFrom.m_Position;
    m_UpDirection = a_ToCopyFrom.m_UpDirection;
    m_Length = a_ToCopyFrom.m_Length;
    m_LastResizeMethod = a_ToCopyFrom.m_LastResizeMethod;
    KeepInGamePlane();
    WritePosition();
    WriteRotation();
}

// With a_UseOriginalLength this tells where the upper center would be at the default length. At
// center height 0, length 1 and default length 2, the current answer is 0.5; a capsule last
// resized from the center gives 1, and one resized from the bottom gives 1.5.
Vec3 CapsuleTransform::GetUpCenter(bool a_UseOriginalLength) const {
    const Vec3 current = m_Position + m_UpDirection * (m_Length * 0.5f);
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!a_UseOriginalLength || !collider) return current;
    const float length = collider->GetDefaultLength();
    if (m_Length == length) return current;
    switch (m_LastResizeMethod) {
        case CapsuleResizeMethod::FromCenter:
            return m_Position + m_UpDirection * (length * 0.5f);
        case CapsuleResizeMethod::FromBottom:
            // Growing upward may hit a ceiling; if the full length does not fit, the current
            // center is returned instead.
            if (collider->CanBeResized(length, CapsuleResizeMethod::FromBottom))
                return GetDownCenter(false) + m_UpDirection * length;
            return current;
        default:
            // After a resize from the top the upper center never moved, so the current one is
            // already the original.
            return current;
    }
}

Vec3 CapsuleTransform::GetDownCenter(bool a_UseOriginalLength) const {
    const Vec3 current = m_Position - m_UpDirection * (m_Length * 0.5f);
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!a_UseOriginalLength || !collider) return current;
    const float length = collider->GetDefaultLength();
    if (m_Length == length) return current;
    switch (m_LastResizeMethod) {
        case CapsuleResizeMethod::FromCenter:
            return m_Position - m_UpDirection * (length * 0.5f);
        // Mirror of GetUpCenter: the upper center is the fixed point and the lower one moves down,
        // provided the default length fits.
        case CapsuleResizeMethod::FromTop:
            if (collider->CanBeResized(length, CapsuleResizeMethod::FromTop))
                return GetUpCenter(false) - m_UpDirection * length;
            return current;
        default:
            return current;
    }
}

Vec3 CapsuleTransform::GetRightDirection() const { return Vec3::cross(m_UpDirection, Vec3::forward()); }

Quat CapsuleTransform::GetRotation() const { return Quat::lookRotation(Vec3::forward(), m_UpDirection); }

// The body lives in the game plane whatever pushes it: a push, a carry or a turn with a
// depth component keeps only its part in the plane.
void CapsuleTransform::KeepInGamePlane() {
    m_Position.z = 0.0f;
    if (m_UpDirection.z != 0.0f) {
        m_UpDirection.z = 0.0f;
        // An up direction pointing straight into the depth has nothing left in the plane, so it
        // falls back to world up.
        m_UpDirection = m_UpDirection.sqrLength() > 0.0f ? m_UpDirection.normalized() : Vec3::up();
    }
}

void CapsuleTransform::SetPosition(Vec3 a_Position) {
    m_Position = a_Position;
    KeepInGamePlane();
    WritePosition();
}

void CapsuleTransform::Move(Vec3 a_Movement) {
    m_Position += a_Movement;
    KeepInGamePlane();
    WritePosition();
}

void CapsuleTransform::SetUpCenter(Vec3 a_Position) {
    // The whole capsule is shifted by the gap between the wanted and the current upper center;
    // length and direction stay.
    m_Position += a_Position - GetUpCenter(false);
    KeepInGamePlane();
    WritePosition();
    WriteRotation();
}

void CapsuleTransform::SetDownCenter(Vec3 a_Position) {
    m_Position += a_Position - GetDownCenter(false);
    KeepInGamePlane();
    WritePosition();
    WriteRotation();
}

void CapsuleTransform::Rotate(Vec3 a_NewUpDirection, RotateMethod a_Method) {
    if (a_Method == RotateMethod::FromCenter) {
        m_UpDirection = a_NewUpDirection;
        KeepInGamePlane();
        return;
    }
    Vec3 pivot = Vec3::zero();
    // The pivot has to be read before the up direction changes, since both end centers are
    // computed from it.
    if (a_Method == RotateMethod::FromBottom) pivot = GetDownCenter(false);
    else if (a_Method == RotateMethod::FromTop) pivot = GetUpCenter(false);
    const Quat turn = Quat::fromTo(m_UpDirection, a_NewUpDirection);
    // For a capsule at (0, 0) with length 2, turning up from (0, 1) to (1, 0) about the bottom
    // keeps (0, -1) fixed and brings the center to (1, -1).
    m_Position = pivot + turn * (m_Position - pivot);
    m_UpDirection = a_NewUpDirection;
    KeepInGamePlane();
    WritePosition();
    WriteRotation();
}

void CapsuleTransform::SetUpDirection(Vec3 a_NewUpDirection) {
    m_UpDirection = a_NewUpDirection;
    KeepInGamePlane();
    WriteRotation();
}

void CapsuleTransform::SetLength(float a_Length, CapsuleResizeMethod a_Method, CapsuleResizeMethod a_RestoreMethod) {
    // The center is moved before m_Length changes, because the fixed end is found with the old
    // length. Shrinking from 2 to 1 about the bottom at center height 0 keeps the bottom at -1 and
    // puts the center at -0.5.
    if (a_Method == CapsuleResizeMethod::FromTop)
        m_Position = GetUpCenter(false) - m_UpDirection * (a_Length * 0.5f);
    else if (a_Method == CapsuleResizeMethod::FromBottom)
        m_Position = GetDownCenter(false) + m_UpDirection * (a_Length * 0.5f);
    m_Length = a_Length;
    // The remembered method decides which end GetUpCenter and GetDownCenter extend when asked for
    // the original length.
    m_LastResizeMethod = a_RestoreMethod == CapsuleResizeMethod::None ? a_Method : a_RestoreMethod;
    KeepInGamePlane();
    WritePosition();
}

bool CapsuleTransform::CanExistHere() const {
    const ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return false;
    // The radius is reduced by the rotate margin, so surfaces the capsule merely touches do not
    // count as blocking.
    return IsClear(GetDownCenter(false), GetUpCenter(false), collider->GetRadius() - collider->GetRotateCastMargin());
}

bool CapsuleTransform::IsBeingSquished(float a_SquishRadius) const {
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return false;
    return !IsClear(GetDownCenter(false), GetUpCenter(false), a_SquishRadius);
}

bool CapsuleTransform::CanMove(Vec3 a_Movement, bool a_UseMargin) const {
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return false;
    const float distance = a_Movement.length();
    const Vec3 direction = a_Movement.normalized();
    const float margin = collider->GetMovementCapsuleCastMargin();
    // The cast starts one margin behind the pose and runs one margin longer, so it ends at the
    // same place. With margin 0.1, a move of 0.5 is swept over 0.6 and a surface already touched
    // lies ahead of the start.
    const Vec3 back = direction * margin;
    float radius = collider->GetRadius();
    if (a_UseMargin) radius -= collider->GetOptionalMoveCastMargin();
    return !CCState::CorrectCapsuleCast(collider->QueryPhysics(), GetDownCenter(false) - back,
                                        GetUpCenter(false) - back, radius, direction, distance + margin,
                                        collider->GetLayerMask());
}

// Only the final pose is tested, not the arc swept on the way to it.
bool CapsuleTransform::CanRotate(Vec3 a_NewUpDirection, RotateMethod a_Method) const {
    const ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return false;
    const float radius = collider->GetRadius() - collider->GetRotateCastMargin();
    const Vec3 axis = (Quat::fromTo(m_UpDirection, a_NewUpDirection) * m_UpDirection).normalized();
    switch (a_Method) {
        case RotateMethod::FromBottom: {
            const Vec3 bottom = GetDownCenter(false);
            return IsClear(bottom, bottom + axis * m_Length, radius);
        }
        case RotateMethod::FromTop: {
            const Vec3 top = GetUpCenter(false);
            return IsClear(top - axis * m_Length, top, radius);
        }
        case RotateMethod::FromCenter:
            // Only the center is tested: step-by-step turns about the center rely on it.
            return IsClear(m_Position, m_Position, radius);
        default:
            return IsClear(Vec3::zero(), Vec3::zero(), radius);
    }
}

bool CapsuleTransform::CanBeResized(float a_Length, CapsuleResizeMethod a_Method) const {
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return false;
    // The live pose decides, also for a copy: a copy asks whether the character could.
    const CapsuleTransform& live = collider->m_CapsuleTransform;
    const Vec3 up = live.m_UpDirection;
    const float shrunk = collider->GetRadius() - collider->GetResizeCastMargin();
    switch (a_Method) {
        // The end that stays fixed is kept and the other is placed a_Length away, so the test
        // covers the whole capsule at its new length.
        case CapsuleResizeMethod::FromTop: {
            const Vec3 top = live.GetUpCenter(false);
            return IsClear(top - up * a_Length, top, shrunk);
        }
        case CapsuleResizeMethod::FromBottom: {
            const Vec3 bottom = live.GetDownCenter(false);
            return IsClear(bottom, bottom + up * a_Length, shrunk);
        }
        case CapsuleResizeMethod::FromCenter: {
            const Vec3 half = up * (a_Length * 0.5f);
            return IsClear(m_Position - half, m_Position + half, collider->GetRadius());
        }
        default:
            return true;
    }
}

// Copies keep the collider pointer for their queries, so writing has to be blocked here rather
// than by clearing that pointer.
ControlledCapsuleCollider* CapsuleTransform::WriteTarget() const {
    return m_IsCopy ? nullptr : m_CapsuleCollider.get();
}

void CapsuleTransform::WritePosition() const {
    if (ControlledCapsuleCollider* collider = WriteTarget()) collider->transform().setPosition(m_Position);
}

void CapsuleTransform::WriteRotation() const {
    if (ControlledCapsuleCollider* collider = WriteTarget()) collider->transform().setRotation(GetRotation());
}

// The collider is used without a null test, so callers check it first. Equal end points reduce the
// capsule to a sphere, as in the turn about the center.
bool CapsuleTransform::IsClear(Vec3 a_Bottom, Vec3 a_Top, float a_Radius) const {
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    return !collider->QueryPhysics().checkCapsule(a_Bottom, a_Top, a_Radius, collider->GetLayerMask());
}
