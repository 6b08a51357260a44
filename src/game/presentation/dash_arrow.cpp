/*
 * Turns the aim input into the rotation and length of the arrow object each frame. update()
 * gathers the dash module, the arrow and the aim, and leaves through Hide() when one is missing or
 * the dash could not start; only past those checks is the arrow shown and posed. No lookup is kept
 * between frames, so a module or input that appears later is picked up by the next update.
 */
#include "game/presentation/dash_arrow.h"

#include <typeinfo>

#include "engine/data/field_visitor.h"
#include "engine/math/quat.h"
#include "game/control/ability_module_manager.h"
#include "game/control/dash_module.h"
#include "game/input/direction_input.h"
#include "game/input/player_input.h"

namespace {
constexpr const char* kDash = "Dash";
constexpr const char* kAim = "Aim";
}  // namespace

void DashArrow::visitFields(qm::FieldVisitor& v) {
    v.field("m_PlayerInput", m_PlayerInput, "Input whose \"Aim\" direction the arrow follows");
    v.field("m_ModuleManager", m_ModuleManager, "Ability manager holding the \"Dash\" module");
    v.field("m_Arrow", m_Arrow, "The arrow: its +z axis points along the aim");
    v.field("m_MaxLength", m_MaxLength, "Length of the arrow at a full aim");
}

void DashArrow::update() {
    const AbilityModuleManager* manager = m_ModuleManager.get();
    AbilityModule* found = manager ? manager->GetModuleWithName(kDash) : nullptr;
    // Only the dash module itself, not a kind of it, knows how a dash starts.
    auto* dash = found && typeid(*found) == typeid(DashModule) ? static_cast<DashModule*>(found) : nullptr;
    PlayerInput* input = m_PlayerInput.get();
    qm::GameObject* arrow = m_Arrow.get();
    if (!dash || !arrow) {
        Hide();
        return;
    }
    // The name is checked before the direction is fetched, so a missing input and an unknown name
    // both end as a null aim.
    const DirectionInput* aim = input && input->DoesInputExist(kAim) ? input->GetDirectionInput(kAim) : nullptr;
    // A locked dash cannot start either, so it shows no aim.
    if (!aim || dash->IsLocked() || !dash->CanStartDash()) {
        Hide();
        return;
    }
    arrow->setActive(true);
    const qm::Vec2 clamped = aim->m_ClampedInput;
    const qm::Vec3 d = qm::Vec3(clamped.x, clamped.y, 0.0f).normalized();
    qm::Transform& t = arrow->transform();
    // A zero aim gives no direction to look along, so the last rotation stays; the scale set next
    // then makes the length 0.
    if (d.sqrLength() > 0.0f) t.setRotation(qm::Quat::lookRotation(d, qm::Vec3(0.0f, 0.0f, -1.0f)));
    // The direction was normalized, so the aim's length acts only here: with m_MaxLength 4 and an
    // aim of (0.3, 0.4), length 0.5, the z scale is 2.
    t.setLocalScale(qm::Vec3(1.0f, 1.0f, m_MaxLength * clamped.length()));
}

void DashArrow::Hide() {
    if (qm::GameObject* arrow = m_Arrow.get()) arrow->setActive(false);
}
