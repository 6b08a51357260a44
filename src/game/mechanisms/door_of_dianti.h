#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/world/path_end_door.h"

namespace qm {
class Transform;
}

class GroundedCharacterController;
class RunnerDemoPathMover;

// The elevator's door object (named "door", a child of the cabin that carries the path
// mover). It owns the ride: once the character stands grounded inside its trigger volume
// it shuts `closedoor` behind it, takes the character out of its own physics and attaches
// it to the cabin, starts the cabin, and at the end of the path (opentheDoor, from the
// path mover) slides `opendoor` open and hands the character back. A sliding door covers
// the fraction `factor` of its remaining way per physics step. While the character rides,
// the camera follows at the physics rate and the character's sprite is drawn unsmoothed.
//
// Phases, each logged as "elevator: <phase>": closing, riding, opening, done. A ride happens
// once a run; started at level 16 or later the elevator is set up as already used.
class DoorOfDianti final : public qm::Component, public PathEndDoor {
    QM_COMPONENT(DoorOfDianti)

public:
    // The first level number at which the elevator starts as already used.
    static constexpr int kUsedFromLevel = 16;

    bool close = false;
    bool open = false;
    qm::Ref<qm::GameObject> closedoor;
    qm::Ref<qm::GameObject> opendoor;
    float factor = 0.5f;
    // The sliding door's target, in its parent's local coordinates.
    qm::Vec3 desPos;
    bool guding = false;
    qm::Ref<qm::GameObject> Guding;

    void opentheDoor() override;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void physicsStep() override;
    void onTriggerEnter(qm::Collider& a_Other) override;
    void onTriggerStay(qm::Collider& a_Other) override;

private:
    // Boards a character that stands grounded in the volume.
    void TryBoarding(qm::Collider& a_Other);
    void Board(GroundedCharacterController& a_Controller);
    void HandBack();
    // Moves `a_Door` the fraction `factor` of the way to desPos; true once it is within
    // `a_Near` of it (and then put exactly there).
    bool Slide(qm::GameObject& a_Door, float a_Near);
    void SetUpAsUsed();
    void SetTriggerOn(bool a_On);
    void SetSpriteSmoothing(bool a_Smooth);
    // Keeps the carried character's capsule pose on its object, which the cabin moves.
    void FollowCabin();
    RunnerDemoPathMover* Cabin() const;

    qm::Ref<qm::Transform> m_GudingParent;
};
