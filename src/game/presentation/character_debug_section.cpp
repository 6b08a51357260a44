/*
 * Adds a section to the debug overlay while enabled and prints the character's state as text
 * whenever the overlay calls back. Draw covers the running ability and the animation, then
 * DrawContacts reads the collider for motion, ground, side and ledge. The code reads the
 * character's state and does not change it.
 */
#include "game/presentation/character_debug_section.h"

#include <imgui.h>

#include <string>

#include "engine/animation/animation_state_machine.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/debug_overlay.h"
#include "game/collision/c_edge_cast_info.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/controlled_collider.h"
#include "game/control/character_controller_base.h"
#include "game/presentation/sprite_animator.h"

void CharacterDebugSection::visitFields(qm::FieldVisitor& v) {
    v.field("m_CharacterController", m_CharacterController, "The character shown");
    v.field("m_SpriteAnimator", m_SpriteAnimator, "Its sprite animator, for the playing state");
}

void CharacterDebugSection::onEnable() {
    // The callback captures this, so the section must be removed before the component goes away;
    // onDisable does that with the id kept here.
    if (qm::DebugOverlay* overlay = world().system<qm::DebugOverlay>())
        m_SectionId = overlay->addSection("Character", [this] { Draw(); });
}

void CharacterDebugSection::onDisable() {
    // An id of 0 means no section was added, as when there was no overlay at onEnable.
    if (m_SectionId == 0) return;
    if (qm::DebugOverlay* overlay = world().system<qm::DebugOverlay>()) overlay->removeSection(m_SectionId);
    m_SectionId = 0;
}

void CharacterDebugSection::Draw() {
    CharacterControllerBase* controller = m_CharacterController.get();
    if (!controller) {
        ImGui::TextDisabled("no character");
        return;
    }
    const std::string ability = controller->GetRunningModuleName();
    // An empty module name means that no ability is running.
    ImGui::Text("ability %s", ability.empty() ? "none (default movement)" : ability.c_str());
    ImGui::Text("sprite state %s", controller->GetCurrentSpriteState().c_str());
    if (SpriteAnimator* animator = m_SpriteAnimator.get()) {
        // The name is copied out because info ends with the inner block while the text is printed
        // after it. Without a state machine the line shows a dash and time 0.
        std::string playing = "-";
        float t = 0.0f;
        if (qm::AnimationStateMachine* machine = animator->m_SpriteAnimator.get()) {
            const auto info = machine->currentState();
            playing = info.name;
            t = info.normalizedTime;
        }
        // Shows the animator's own animation name beside the state the machine reports, so a
        // mismatch between them can be seen.
        ImGui::Text("playing %s (state %s, t %.2f)", animator->getAnimationName().c_str(), playing.c_str(), t);
    }
    if (controller->IsMovementLocked()) ImGui::TextColored({1.0f, 0.7f, 0.3f, 1.0f}, "movement locked");
    DrawContacts();
}

void CharacterDebugSection::DrawContacts() {
    // Dereferences the controller without a check, relying on Draw having returned early when it
    // is null.
    ControlledCollider* collider = m_CharacterController->GetCollider();
    if (!collider) return;
    const qm::Vec2 v = collider->GetVelocity();
    const qm::Vec3 p = collider->transform().position();
    ImGui::Text("position (%.2f, %.2f) velocity (%.2f, %.2f)", p.x, p.y, v.x, v.y);
    // The ground normal is read only while grounded; in the air a single word replaces it.
    if (collider->IsGrounded()) {
        const CGroundedInfo& g = collider->GetGroundedInfo();
        const qm::Vec2 n = g.GetNormal();
        ImGui::Text("ground normal (%.2f, %.2f)%s", n.x, n.y, g.IsDangling() ? " dangling" : "");
    } else {
        ImGui::Text("airborne");
    }
    const CSideCastInfo& side = collider->GetSideCastInfo();
    if (side.m_HasHitSide) {
        const qm::Vec2 n = side.GetSideNormal();
        ImGui::Text("side normal (%.2f, %.2f), wall rays %d%s", n.x, n.y, side.m_WallCastCount,
                    collider->IsCompletelyTouchingWall() ? " (whole wall)" : "");
    } else {
        ImGui::Text("no side contact");
    }
    // Tested apart from the side contact, so a wall and a ledge can be listed together.
    if (collider->IsTouchingEdge()) {
        const qm::Vec3 e = collider->GetEdgeCastInfo().GetEdgePoint();
        ImGui::Text("ledge at (%.2f, %.2f)", e.x, e.y);
    }
}
