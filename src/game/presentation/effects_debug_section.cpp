/*
 * Registers a text section with the debug overlay and fills it with figures read live from the
 * world. onEnable hands the overlay a callback into Draw and keeps the id it gets; onDisable gives
 * that id back, because the callback captures `this` and must not outlast the enabled time. Draw
 * keeps nothing between calls and gathers its figures anew each time.
 */
#include "game/presentation/effects_debug_section.h"

#include <imgui.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/input_devices.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/image_pass_chain.h"
#include "engine/render/quality_settings.h"
#include "game/presentation/fade_script.h"
#include "game/presentation/gamepad_rumble.h"

void EffectsDebugSection::onEnable() {
    if (qm::DebugOverlay* overlay = world().system<qm::DebugOverlay>())
        m_SectionId = overlay->addSection("Effects", [this] { Draw(); });
}

void EffectsDebugSection::onDisable() {
    // Id 0 stands for no section: when onEnable found no overlay there is nothing to remove.
    if (m_SectionId == 0) return;
    if (qm::DebugOverlay* overlay = world().system<qm::DebugOverlay>()) overlay->removeSection(m_SectionId);
    m_SectionId = 0;
}

void EffectsDebugSection::Draw() {
    qm::World& w = world();
    const int level = qm::QualitySettings::of(w).level();
    ImGui::Text("quality %d (%s)", level, qm::QualitySettings::levelName(level));
    // Without a main camera the list stays empty and is shown as "none", just as for a camera
    // without passes.
    std::string passes;
    if (const qm::Camera* camera = qm::Camera::main(w))
        for (const qm::Component* pass : qm::ImagePassChain::passesOf(camera->gameObject()))
            passes += std::string(passes.empty() ? "" : ", ") + pass->typeName();
    ImGui::Text("image passes: %s", passes.empty() ? "none" : passes.c_str());
    int particles = 0;
    for (const qm::ParticleSystem* system : w.findObjectsOfType<qm::ParticleSystem>()) particles += system->particleCount();
    ImGui::Text("particles %d, fading copies %zu", particles, w.findObjectsOfType<FadeScript>().size());
    // Without input devices both rumble counts read 0, while on/off still shows the stored option.
    const qm::InputDevices* devices = w.system<qm::InputDevices>();
    ImGui::Text("rumble %s: %d asked, last taken by %d pad(s)", GamepadRumble::IsOn(w) ? "on" : "off",
                devices ? devices->rumbleRequests() : 0, devices ? devices->lastRumblePads() : 0);
}
