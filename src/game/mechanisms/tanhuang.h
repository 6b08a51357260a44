#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class AudioSource;
class SpriteGlow;
}  // namespace qm

// A spring pad. When the character's body (on the player layer) enters its trigger volume
// the pad plays its sound, throws the character straight up at exactly `jumpHeight` (its
// velocity is replaced) and, for 0.1 s, brightens its glowing parts to `bright` and dips
// them by `distance` along their own down axis.
class tanhuang final : public qm::Component {
    QM_COMPONENT(tanhuang)

public:
    // Upward launch speed.
    float jumpHeight = 20.0f;
    std::vector<qm::Ref<qm::SpriteGlow>> Glows;
    float bright = 2.3f;
    float distance = 0.2f;
    qm::Ref<qm::AudioSource> audiosource;

    void visitFields(qm::FieldVisitor& v) override;
    void onTriggerEnter(qm::Collider& a_Other) override;

private:
    void Flash();
    void EndFlash();
};
