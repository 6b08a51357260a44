#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

class CharacterControllerBase;

// Turns the whole world (everything under this object) about a vertical axis through a
// turn point over a fixed time, the character riding along with its movement locked. The
// pivot keeps its heading from turn to turn; a level restart does not turn it back.
class WorldTurner final : public qm::Component {
    QM_COMPONENT(WorldTurner)

public:
    qm::Ref<CharacterControllerBase> m_Character;
    qm::Ref<qm::Transform> m_CharacterAnchor;
    qm::Ref<qm::Transform> m_AxisTransform;
    qm::Ref<qm::Transform> m_TriggerTransform;
    bool m_IsRotating = false;
    float m_RotationDuration = 0.0f;
    float m_StartTime = 0.0f;
    float m_StartRotationY = 0.0f;
    float m_EndRotationY = 0.0f;

    // The character's object, none without a character.
    qm::GameObject* GetCharacterObject() const;
    void StartTurning(qm::Vec3 a_AxisPoint, qm::Transform* a_TriggerTransform, float a_Angle, float a_Time);
    void EndTurning();

    void awake() override;
    void update() override;
};
