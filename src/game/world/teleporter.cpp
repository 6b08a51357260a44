/*
 * Moves an entering body to the linked gate and plays the effects around it. The ignore lists keep
 * the body from bouncing between gates: Teleport() adds it to the destination's list in the same
 * call that moves it, and leaving that gate's trigger takes it off again. The camera freeze runs
 * as a routine on the gate that was entered, so it outlasts the trigger event.
 */
#include "game/world/teleporter.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/math/quat.h"
#include "engine/routine/routine.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/world/character_body.h"

namespace {

// Game seconds an effect copy stays.
constexpr float kEffectLifetime = 3.0f;

}  // namespace

void Teleporter::visitFields(qm::FieldVisitor& v) {
    v.field("Destination", Destination, "The linked gate");
    v.field("TeleportEffect", TeleportEffect, "Effect copied at both gates when a body passes");
    v.field("TeleportCamera", TeleportCamera, "Freeze the camera during the fade time");
    v.field("FadeToBlack", FadeToBlack, "Run the fade time after a teleport");
    v.field("FadeDuration", FadeDuration, "Seconds of the fade time");
    v.field("OnlyAffectsPlayer", OnlyAffectsPlayer);
}

void Teleporter::awake() {
    _ignoreList.clear();
    audio = getComponent<qm::AudioSource>();
}

bool Teleporter::IsIgnoring(const qm::GameObject& a_Body) const {
    return std::any_of(_ignoreList.begin(), _ignoreList.end(),
                       [&a_Body](const qm::Ref<qm::GameObject>& o) { return o.get() == &a_Body; });
}

void Teleporter::RemoveFromIgnoreList(const qm::GameObject& a_Object) {
    // Also drops references whose object is gone, so the list does not collect dead entries.
    std::erase_if(_ignoreList, [&a_Object](const qm::Ref<qm::GameObject>& o) { return !o || o.get() == &a_Object; });
}

void Teleporter::AddToIgnoreList(qm::GameObject& a_ObjectToIgnore) {
    // Keeps each body in the list at most once.
    if (!IsIgnoring(a_ObjectToIgnore)) _ignoreList.emplace_back(&a_ObjectToIgnore);
}

void Teleporter::onTriggerEnter(qm::Collider& a_Other) {
    if (!IsIgnoring(CharacterBody::BodyOf(a_Other))) Teleport(a_Other);
}

void Teleporter::onTriggerExit(qm::Collider& a_Other) { RemoveFromIgnoreList(CharacterBody::BodyOf(a_Other)); }

void Teleporter::Teleport(qm::Collider& a_Collider) {
    Teleporter* destination = Destination.get();
    if (!destination) return;
    qm::GameObject& body = CharacterBody::BodyOf(a_Collider);
    body.transform().setPosition(destination->transform().position());
    // The body is no longer at this gate, so its entry goes now and a later return teleports it
    // again.
    RemoveFromIgnoreList(body);
    destination->AddToIgnoreList(body);
    Splash();
    destination->Splash();
    if (qm::AudioSource* sound = audio.get()) sound->play();
    startRoutine(TeleportEnd());
}

void Teleporter::Splash() {
    const qm::GameObject* effect = TeleportEffect.get();
    if (!effect) return;
    qm::GameObject& copy = world().instantiate(*effect, transform().position(), qm::Quat::identity());
    // Activated explicitly, so the effect shows even if the object it is copied from is inactive.
    copy.setActive(true);
    world().destroy(copy, kEffectLifetime);
}

void Teleporter::LockCamera(bool a_Lock) {
    if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->lockCamera(a_Lock);
}

qm::Routine Teleporter::TeleportEnd() {
    // Without FadeToBlack the routine ends here, and TeleportCamera has no effect.
    if (!FadeToBlack) co_return;
    if (TeleportCamera) LockCamera(true);
    co_await qm::WaitSeconds{FadeDuration};
    // The flag is read again after the wait, so it must keep its value during the fade for lock
    // and unlock to stay paired.
    if (TeleportCamera) LockCamera(false);
}
