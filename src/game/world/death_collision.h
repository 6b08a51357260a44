#pragma once

#include "engine/core/component.h"

// A solid body that kills the character while it touches it, unless switched harmless
// (openCollision false) by a DeathLine or a scene event. Bodies without the character's
// collider, and the character while its collisions are inactive, are ignored.
class DeathCollision final : public qm::Component {
    QM_COMPONENT(DeathCollision)

public:
    bool openCollision = true;

    void visitFields(qm::FieldVisitor& v) override;
    void onCollisionEnter(const qm::Collision& a_Collision) override;
    void onCollisionStay(const qm::Collision& a_Collision) override;

private:
    void Touch(const qm::Collision& a_Collision);
};
