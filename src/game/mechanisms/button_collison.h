#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/levels/level_start_subscription.h"

namespace qm {
class SpriteGlow;
}

// A speed button: the character must hit it moving faster than 7. It then glows green,
// sinks 0.4 along world x, turns `ControlObject` a quarter turn (-90 degrees about that
// object's own z axis) and stays pressed until the next level start, which brings back its
// place, its yellow glow and the linked object's world rotation of 90 degrees about z.
class buttonCollison final : public qm::Component {
    QM_COMPONENT(buttonCollison)

public:
    qm::Ref<qm::GameObject> ControlObject;
    bool anxia = false;
    qm::Vec3 prePos;
    // The glows of the button and its children, collected when enabled.
    std::vector<qm::Ref<qm::SpriteGlow>> colors;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(qm::Collider& a_Other) override;

private:
    void ResetStart();
    void changeColor(int a);

    LevelStartSubscription m_LevelStart;
};
