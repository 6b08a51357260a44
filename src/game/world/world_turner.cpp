/*
 * Rotates this object, and whatever is parented to it, about a vertical axis by hanging it under a
 * pivot and turning the pivot over time. StartTurning() stores the times and angles and locks the
 * character, update() interpolates, and EndTurning() sets the final angle and unlocks. The
 * character is carried by an anchor: a child of this object that starts at the character's
 * position and swings round with the world.
 */
#include "game/world/world_turner.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/math/quat.h"
#include "game/control/character_controller_base.h"
#include "game/world/character_body.h"

void WorldTurner::awake() {
    m_Character = CharacterBody::Find(world());
    m_CharacterAnchor = &world().createObject("CharacterAnchor", &transform()).transform();
    m_AxisTransform = &world().createObject("WorldAxisTransform", &transform()).transform();
}

qm::GameObject* WorldTurner::GetCharacterObject() const {
    const CharacterControllerBase* character = m_Character.get();
    return character ? &character->gameObject() : nullptr;
}

void WorldTurner::StartTurning(qm::Vec3 a_AxisPoint, qm::Transform* a_TriggerTransform, float a_Angle, float a_Time) {
    if (!m_Character) m_Character = CharacterBody::Find(world());
    CharacterControllerBase* character = m_Character.get();
    if (!character) {
        qm::Log::error("No reference to character in WorldTurner script. Cannot turn without character");
        return;
    }
    qm::Transform* pivot = m_AxisTransform.get();
    if (!pivot) return;
    // The pivot begins as a child of this object, so both are detached before the roles are
    // swapped. The pivot is moved while this object is not under it, so the move does not drag the
    // world along.
    transform().setParent(nullptr);
    pivot->setParent(nullptr);
    pivot->setPosition(a_AxisPoint);
    transform().setParent(pivot);
    if (!a_TriggerTransform) {
        qm::Log::info("No trigger transform given, cannot rotate");
        return;
    }
    m_TriggerTransform = a_TriggerTransform;
    if (qm::Transform* anchor = m_CharacterAnchor.get()) anchor->setPosition(character->transform().position());
    m_IsRotating = true;
    m_StartTime = time().time();
    m_RotationDuration = a_Time;
    m_StartRotationY = pivot->eulerAngles().y;
    // Angles build on the pivot's present one: from 90, a turn of -90 ends at 0.
    m_EndRotationY = m_StartRotationY + a_Angle;
    character->LockMovement(true);
}

void WorldTurner::update() {
    if (!m_IsRotating) return;
    const float elapsed = time().time() - m_StartTime;
    // Tested before the division below, so a duration of 0 ends the turn at once.
    if (elapsed >= m_RotationDuration) {
        EndTurning();
        return;
    }
    qm::Transform* pivot = m_AxisTransform.get();
    const float f = elapsed / m_RotationDuration;
    if (pivot) pivot->setRotation(qm::Quat::euler(0.0f, m_StartRotationY + (m_EndRotationY - m_StartRotationY) * f, 0.0f));
    CharacterControllerBase* character = m_Character.get();
    const qm::Transform* anchor = m_CharacterAnchor.get();
    if (character && anchor) character->SetPosition(anchor->position());
}

void WorldTurner::EndTurning() {
    m_IsRotating = false;
    // Sets the exact end angle, since the last interpolated frame stopped short of it.
    if (qm::Transform* pivot = m_AxisTransform.get()) pivot->setRotation(qm::Quat::euler(0.0f, m_EndRotationY, 0.0f));
    CharacterControllerBase* character = m_Character.get();
    const qm::Transform* anchor = m_CharacterAnchor.get();
    if (!character) return;
    if (anchor) {
        const qm::Vec3 a = anchor->position();
        const qm::Transform* trigger = m_TriggerTransform.get();
        // Depth comes from the turn point, so the character ends level with it in z.
        character->SetPosition({a.x, a.y, trigger ? trigger->position().z : a.z});
    }
    character->LockMovement(false);
}
