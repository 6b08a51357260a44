#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"

namespace qm {
class SpriteGlow;
}

class RespawnPointSetter;

// The visible marker of a level's checkpoint: black while another level is current,
// yellow once its respawn point has been reached.
class checkPoint final : public qm::Component {
    QM_COMPONENT(checkPoint)

public:
    qm::Ref<RespawnPointSetter> point;
    qm::Ref<qm::SpriteGlow> sprite;
    float width = 3.6f;

    void changeBlackColor();
    void changeYellowColor();
    void changeGreenColor();
    void changeWhiteColor();
    // The marker sprite's local position and scale.
    void updateWidth(qm::Vec3 a_Position, qm::Vec3 a_Scale);

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;

private:
    void SetGlow(float r, float g, float b);
};
