#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class AudioSource;
}

// An effect object (the death effect, a wall's break) that removes itself once it has been
// told it is finished (explosionEnd, from its own animation or a scene event) and its sound
// has stopped, unless it loops (`xunhuan`).
class explosion final : public qm::Component {
    QM_COMPONENT(explosion)

public:
    bool end = false;
    qm::Ref<qm::AudioSource> ads;
    bool xunhuan = false;

    void explosionEnd() { end = true; }

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void update() override;
    // The animation event "explosionEnd" ends the effect.
    bool onAnimationEvent(std::string_view a_Name) override;
};
