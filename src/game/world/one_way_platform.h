#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/level_start_subscription.h"

namespace qm {
class Collider;
}  // namespace qm

// A platform that bodies pass through while they are inside the trigger volume on this
// component's object, and that abilities can open for the character on demand. Opening
// moves the platform's solid volume to "Ignore Raycast" (out of the character's casts) and
// exempts the pair from contacts; a body's exit from the trigger closes it again. Every
// level start closes it and forgets every let-through body.
class OneWayPlatform final : public qm::Component {
    QM_COMPONENT(OneWayPlatform)

public:
    // The solid volume that is opened and closed.
    qm::Ref<qm::Collider> m_PlatformCollider;

    // Lets the body through; nothing when it is absent or already let through.
    void DisableForObject(qm::Collider* a_Collider);
    // Closes the platform for the body; nothing when it is absent or not let through.
    void EnableForObject(qm::Collider* a_Collider);
    const std::vector<qm::Ref<qm::Collider>>& GetIgnoredColliders() const { return m_IgnoredColliders; }

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(qm::Collider& a_Other) override;
    void onTriggerExit(qm::Collider& a_Other) override;

private:
    bool IsIgnoringCollider(const qm::Collider* a_Collider) const;
    void SetPlatformLayer(const char* a_LayerName);
    void ResetStart();

    std::vector<qm::Ref<qm::Collider>> m_IgnoredColliders;
    LevelStartSubscription m_LevelStart;
};
