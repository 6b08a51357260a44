#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/gradient.h"

namespace qm {
class ParticleSystem;
class SpriteRenderer;
}  // namespace qm
class CharacterControllerBase;
class JetpackModule;

// The jetpack worn by the character and its fuel bar. The pack and the bar show while the
// character has an unlocked "Jetpack" module; the flame emits while it thrusts. The bar
// follows its anchor, shrinks with the fuel, takes its colour from the gradient, and fades
// out over half a second once the tank is full again.
class JetpackVisuals final : public qm::Component {
    QM_COMPONENT(JetpackVisuals)

public:
    qm::Ref<CharacterControllerBase> m_Character;
    qm::Ref<qm::GameObject> m_JetpackModel;
    qm::Ref<qm::ParticleSystem> m_JetpackParticles;
    qm::Ref<qm::SpriteRenderer> m_UIBarFill;
    qm::Ref<qm::SpriteRenderer> m_UIBarOutline;
    qm::Gradient m_UIGradient;
    qm::Ref<qm::Transform> m_UIBarScaler;
    qm::Ref<qm::Transform> m_UITransform;
    qm::Ref<qm::Transform> m_UIAnchor;

    // --- runtime, read-only views ---
    JetpackModule* GetJetpackModule() const;
    float GetLastFuelFullTime() const { return m_LastFuelFullTime; }
    bool GetFuelWasFull() const { return m_FuelWasFull; }
    // The bar's alpha of the last frame.
    float GetBarAlpha() const { return m_BarAlpha; }

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void Show(bool a_Visible);
    void UpdateFlame();
    void UpdateBar(float a_Fuel);
    static void SetColor(qm::SpriteRenderer* a_Sprite, qm::Color a_Color);

    qm::Ref<JetpackModule> m_JetpackModule;
    float m_LastFuelFullTime = 0.0f;
    bool m_FuelWasFull = true;
    float m_BarAlpha = 0.0f;
};
