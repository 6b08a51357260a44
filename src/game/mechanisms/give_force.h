#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec2.h"

namespace qm {
class AudioSource;
}

// A wind or conveyor zone: in every physics step in which the character stays inside its
// trigger volume (with its collisions active) its velocity becomes `direct`, and the zone's
// sound restarts, so it sounds for as long as the character is inside. Other bodies pass
// through unaffected.
class GiveForce final : public qm::Component {
    QM_COMPONENT(GiveForce)

public:
    qm::Vec2 direct;
    qm::Ref<qm::AudioSource> audio;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void onTriggerStay(qm::Collider& a_Other) override;
};
