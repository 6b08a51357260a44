#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "game/control/default_facing.h"
#include "game/presentation/after_image_trail.h"
#include "game/presentation/animation_offset.h"
#include "game/presentation/sprite_interpolation.h"

namespace qm {
class AnimationStateMachine;
}
class CharacterControllerBase;
class ControlledCapsuleCollider;

// Makes the character's sprite follow the kinematic capsule smoothly between physics
// steps, face the way it travels, tilt with the ground or wall it touches, and play the
// animation state the controller reports (prefixed with m_Prefix). It writes only to the
// sprite's pivot (m_SpriteTransformHook), to its own local position and to the state machine.
// The object hangs under the pivot; its local height at start is its resting height.
class SpriteAnimator final : public qm::Component, public DefaultFacing {
    QM_COMPONENT(SpriteAnimator)

public:
    // --- designer-tunable ---
    qm::Ref<qm::AnimationStateMachine> m_SpriteAnimator;
    std::vector<AnimationOffset> m_AnimOffsets;
    std::string m_Prefix;
    qm::Ref<qm::Transform> m_SpriteTransformHook;
    qm::Ref<CharacterControllerBase> m_CharacterController;
    qm::Ref<ControlledCapsuleCollider> m_CapsuleCollider;
    float m_MoveSpeedThreshhold = 0.0f;
    SpriteInterpolation m_SpriteInterpolation = SpriteInterpolation::None;
    float m_InterpolationLimit = 2.0f;
    bool m_BlockRotation = false;
    qm::Ref<AfterImageTrail> playerTrail;
    qm::Vec2 m_LastGoodDirection;

    void StartAnimation(const std::string& a_Name);
    // Faces right again (spawn and reset) and restarts the after-image trail.
    void SetDefaultDirection() override;
    void setInterpolation(SpriteInterpolation a) { m_SpriteInterpolation = a; }
    const std::string& getAnimationName() const { return m_CurrentAnimationName; }
    qm::Vec2 GetMycSpeed() const;

    // --- runtime, read-only views ---
    qm::Vec3 GetLastFixedUpdatePosition() const { return m_LastFixedUpdatePosition; }
    qm::Vec3 GetCurrentFixedUpdatePosition() const { return m_CurrentFixedUpdatePosition; }
    float GetLastZRot() const { return m_LastZRot; }
    float GetStartHeight() const { return m_StartHeight; }

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void physicsStep() override;
    void update() override;

private:
    void UpdateFacingDirection(ControlledCapsuleCollider& a_Collider, CharacterControllerBase& a_Controller);
    // Tilt angle (degrees about z) and facing sign from the contacts.
    void ComputeTiltAndFacing(ControlledCapsuleCollider& a_Collider, float& o_Angle, float& o_Sign);
    void WallRule(qm::Vec2 a_Normal, float& o_Angle, float& o_Sign);
    void PlacePivot(ControlledCapsuleCollider& a_Collider, CharacterControllerBase& a_Controller, float a_Angle,
                    float a_Sign);
    qm::Vec3 InterpolatedPosition(ControlledCapsuleCollider& a_Collider) const;
    void ApplyOffset(const std::string& a_Name);

    std::string m_CurrentAnimationName;
    qm::Vec3 m_LastFixedUpdatePosition;
    qm::Vec3 m_CurrentFixedUpdatePosition;
    float m_LastZRot = 0.0f;
    float m_StartHeight = 0.0f;
    // Kept for data compatibility; nothing reads them.
    int m_CurrentIndex = 0;
    float m_CurrentSpeed = 0.0f;
};
