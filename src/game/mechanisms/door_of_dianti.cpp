/*
 * Carries the character through an elevator ride. The trigger boards a grounded character by
 * making it a child of the cabin; physicsStep() then slides the first door shut and starts the
 * path mover. opentheDoor() begins the opening slide, after which HandBack() returns parent,
 * camera and control. guding is true from Board() to HandBack(). Both slides aim at desPos, so the
 * closing one must have ended before the opening one begins.
 */
#include "game/mechanisms/door_of_dianti.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/collision/execution_order.h"
#include "game/control/grounded_character_controller.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/mechanisms/player_body.h"
#include "game/presentation/sprite_animator.h"
#include "game/world/runner_demo_path_mover.h"

namespace {

const qm::Vec3 kCloseTravel{0.0f, -3.75f, 0.0f};
const qm::Vec3 kOpenTravel{0.0f, 3.78f, 0.0f};
constexpr float kClosedWithin = 0.01f;
constexpr float kOpenWithin = 0.2f;

void LogPhase(const char* a_Phase) { qm::Log::info(std::string("elevator: ") + a_Phase); }

}  // namespace

// After the cabin's path mover, so a carried character follows the cabin's move of the
// same step.
int DoorOfDianti::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry + 1; }

void DoorOfDianti::visitFields(qm::FieldVisitor& v) {
    v.field("close", close, "The closing door is sliding");
    v.field("open", open, "The opening door is sliding");
    v.field("closedoor", closedoor, "The door that shuts behind the character");
    v.field("opendoor", opendoor, "The door that opens at the end of the ride");
    v.field("factor", factor, "Share of the remaining way a sliding door covers per physics step");
}

RunnerDemoPathMover* DoorOfDianti::Cabin() const {
    qm::Transform* cabin = transform().parent();
    return cabin ? cabin->getComponent<RunnerDemoPathMover>() : nullptr;
}

void DoorOfDianti::SetTriggerOn(bool a_On) {
    // Solid colliders on the same object are left as they are.
    for (qm::Collider* collider : gameObject().getComponents<qm::Collider>())
        if (collider->isTrigger) collider->setEnabled(a_On);
}

// A start at or beyond kUsedFromLevel finds the ride already made; without a game manager the
// elevator is left ready for use.
void DoorOfDianti::start() {
    const theManager* manager = We::theM.get();
    if (manager && manager->levelNum >= kUsedFromLevel) SetUpAsUsed();
}

void DoorOfDianti::SetUpAsUsed() {
    SetTriggerOn(false);
    if (qm::GameObject* shut = closedoor.get()) shut->transform().setLocalPosition(shut->transform().localPosition() + kCloseTravel);
    if (qm::GameObject* exit = opendoor.get()) exit->transform().setLocalPosition(exit->transform().localPosition() + kOpenTravel);
    RunnerDemoPathMover* mover = Cabin();
    if (!mover) return;
    qm::Transform& cabin = mover->transform();
    // The last node is taken as an offset: a cabin at height 10 with a last node at 20 ends at 30.
    cabin.setPosition(cabin.position() + mover->getLastNode().m_Position);
    // The mover takes its level-start pose when enabled: enabling it again makes the
    // destination the place every level start returns it to.
    if (mover->enabled()) {
        mover->setEnabled(false);
        mover->setEnabled(true);
    }
    LogPhase("done");
}

void DoorOfDianti::onTriggerEnter(qm::Collider& a_Other) { TryBoarding(a_Other); }

// Also tried on each stay, so a character that enters in mid-air boards once it has landed.
void DoorOfDianti::onTriggerStay(qm::Collider& a_Other) { TryBoarding(a_Other); }

void DoorOfDianti::TryBoarding(qm::Collider& a_Other) {
    if (guding || !PlayerBody::IsPlayerBody(a_Other)) return;
    GroundedCharacterController* character = PlayerBody::Character(world());
    ControlledCollider* collider = character ? character->GetCollider() : nullptr;
    if (!collider || !collider->IsGrounded()) return;
    if (GroundedCharacterController* body = PlayerBody::ControllerOf(a_Other)) Board(*body);
}

void DoorOfDianti::Board(GroundedCharacterController& a_Controller) {
    SetTriggerOn(false);
    a_Controller.offCharacter(false);
    InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world());
    if (switcher) switcher->changeCameraMode(true);
    qm::Transform& body = a_Controller.transform();
    // Saved before the reparenting below, since HandBack() has to restore it.
    m_GudingParent = body.parent();
    body.setParent(transform().parent(), true);
    SetSpriteSmoothing(false);
    Guding = &a_Controller.gameObject();
    guding = true;
    close = true;
    if (const qm::GameObject* shut = closedoor.get()) desPos = shut->transform().localPosition() + kCloseTravel;
    LogPhase("closing");
}

// Ignored with nobody aboard, while the door is already sliding, or without an exit door. A second
// call in mid-slide would otherwise set the target 3.78 beyond the door's present place.
void DoorOfDianti::opentheDoor() {
    const qm::GameObject* exit = opendoor.get();
    if (!guding || open || !exit) return;
    open = true;
    desPos = exit->transform().localPosition() + kOpenTravel;
    LogPhase("opening");
}

bool DoorOfDianti::Slide(qm::GameObject& a_Door, float a_Near) {
    qm::Transform& door = a_Door.transform();
    // Covers a share of what remains, so with a factor below 1 the door keeps slowing down and
    // a_Near has to decide when to snap it to the target.
    const qm::Vec3 at = door.localPosition() + (desPos - door.localPosition()) * factor;
    door.setLocalPosition(at);
    if ((desPos - at).length() >= a_Near) return false;
    door.setLocalPosition(desPos);
    return true;
}

void DoorOfDianti::physicsStep() {
    FollowCabin();
    if (close) {
        qm::GameObject* shut = closedoor.get();
        // A missing door counts as shut, so the ride still starts.
        if (!shut || Slide(*shut, kClosedWithin)) {
            close = false;
            if (RunnerDemoPathMover* mover = Cabin()) mover->buttonStart();
            LogPhase("riding");
        }
    }
    if (open) {
        qm::GameObject* exit = opendoor.get();
        if (!exit || Slide(*exit, kOpenWithin)) {
            open = false;
            HandBack();
        }
    }
}

// The body moves with its parent, the cabin; its new place is passed to the collider in each
// physics step.
void DoorOfDianti::FollowCabin() {
    const qm::GameObject* body = Guding.get();
    if (!guding || !body) return;
    if (auto* collider = body->getComponent<ControlledCapsuleCollider>()) collider->SetPosition(body->transform().position());
}

void DoorOfDianti::HandBack() {
    qm::GameObject* body = Guding.get();
    // A body that is gone by now is passed over, but camera, smoothing and flags are still
    // restored.
    if (body) {
        if (auto* controller = body->getComponent<GroundedCharacterController>()) controller->offCharacter(true);
    }
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->changeCameraMode(false);
    if (body) {
        body->transform().setParent(m_GudingParent.get(), true);
        // Done after the parent change, so the collider takes the place the body ends up with.
        if (auto* collider = body->getComponent<ControlledCapsuleCollider>()) collider->SetPosition(body->transform().position());
    }
    SetSpriteSmoothing(true);
    Guding = nullptr;
    guding = false;
    m_GudingParent = nullptr;
    LogPhase("done");
}

// The animator is reached through the level switcher; when a link in that chain is missing, the
// setting stays as it was.
void DoorOfDianti::SetSpriteSmoothing(bool a_Smooth) {
    const InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world());
    const qm::Transform* anim = switcher ? switcher->GetAnim() : nullptr;
    SpriteAnimator* animator = anim ? anim->getComponent<SpriteAnimator>() : nullptr;
    if (animator) animator->setInterpolation(a_Smooth ? SpriteInterpolation::Interpolate : SpriteInterpolation::None);
}
