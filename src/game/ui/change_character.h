#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/levels/level_start_subscription.h"

namespace qm {
class AudioSource;
}

class GroundedCharacterController;

// A gate in a level that changes the character's jump, gravity and air control and its glow
// by the side on which the character leaves it: out on the `Right` side (the right with
// `Right` set, else the left) the gate's values and colour, out the other way the normal
// ones and white. Every level start brings the normal values back.
class changeCharacter final : public qm::Component {
    QM_COMPONENT(changeCharacter)

public:
    float Jump = 16.0f;
    float gravity = 40.0f;
    float air = 5.0f;
    qm::Color changeColor = qm::Color::white();
    bool Right = true;
    int startJump = 16;
    float startgravity = 40.0f;
    float startAir = 5.0f;
    qm::Ref<qm::AudioSource> audio;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerExit(qm::Collider& other) override;

    static constexpr int kPlayerLayer = 31;

private:
    void resetStart();
    static void apply(GroundedCharacterController& character, float jump, float gravity, float air, qm::Color glow);

    LevelStartSubscription m_LevelStart;
};
