#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class AudioSource;
class Routine;
}  // namespace qm

// One gate of a linked pair: any body that enters it is moved to the Destination gate,
// with an effect at both gates, this gate's sound and, with FadeToBlack, a pause of
// FadeDuration seconds during which the camera is frozen (TeleportCamera). A body that
// arrives is ignored by the gate it arrives in until it has left it.
class Teleporter : public qm::Component {
    QM_COMPONENT(Teleporter)

public:
    qm::Ref<Teleporter> Destination;
    qm::Ref<qm::GameObject> TeleportEffect;
    bool TeleportCamera = false;
    bool FadeToBlack = false;
    float FadeDuration = 0.5f;
    // Kept for the designers; every body is teleported whatever it says.
    bool OnlyAffectsPlayer = true;
    std::vector<qm::Ref<qm::GameObject>> _ignoreList;
    qm::Ref<qm::AudioSource> audio;

    bool IsIgnoring(const qm::GameObject& a_Body) const;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void onTriggerEnter(qm::Collider& a_Other) override;
    void onTriggerExit(qm::Collider& a_Other) override;

    virtual void Teleport(qm::Collider& a_Collider);
    virtual qm::Routine TeleportEnd();
    virtual void AddToIgnoreList(qm::GameObject& a_ObjectToIgnore);
    virtual void Splash();

private:
    void RemoveFromIgnoreList(const qm::GameObject& a_Object);
    void LockCamera(bool a_Lock);
};
