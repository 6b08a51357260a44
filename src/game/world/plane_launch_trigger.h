#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

class CharacterControllerBase;

// A trigger that carries the character along an arc to m_Goal over m_Duration seconds,
// m_LaunchHeight above the straight line at its middle, with its own movement locked.
// Runs per frame on the game clock.
class PlaneLaunchTrigger final : public qm::Component {
    QM_COMPONENT(PlaneLaunchTrigger)

public:
    qm::Ref<qm::Transform> m_Goal;
    float m_Duration = 1.0f;
    float m_LaunchHeight = 2.0f;
    bool m_ResetVelocityAfterLaunch = true;
    qm::Ref<CharacterControllerBase> m_Character;
    float m_StartTime = 0.0f;
    bool m_IsLaunching = false;
    qm::Vec3 m_CharacterStartPosition;

    // Where the arc puts the character at fraction a_T (0..1) of the launch.
    static qm::Vec3 ArcPoint(qm::Vec3 a_From, qm::Vec3 a_To, float a_Height, float a_T);

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onTriggerEnter(qm::Collider& a_Other) override;
};
