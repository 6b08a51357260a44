/*
 * Shows the state of a jetpack module as a worn pack, a flame and a fuel bar. start() looks the
 * module up once and keeps the reference; update() then sets the visibility from the module's
 * lock, starts or stops the flame by the running ability, and redraws the bar from the fuel
 * factor. The fade rests on two values kept between frames: whether the tank was full, and when it
 * became so.
 */
#include "game/presentation/jetpack_visuals.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/math/mathf.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/control/ability_module_manager.h"
#include "game/control/character_controller_base.h"
#include "game/control/jetpack_module.h"

namespace {

constexpr const char* kJetpack = "Jetpack";
// A bar that has been full since start counts as full long ago, so it starts hidden.
constexpr float kFullLongAgo = 5.0f;
// A full bar fades out over 1 / kFadeRate seconds.
constexpr float kFadeRate = 2.0f;

}  // namespace

void JetpackVisuals::visitFields(qm::FieldVisitor& v) {
    v.field("m_Character", m_Character, "Character whose \"Jetpack\" module is shown");
    v.field("m_JetpackModel", m_JetpackModel, "The pack worn on the back");
    v.field("m_JetpackParticles", m_JetpackParticles, "Flame, emitting while the jetpack thrusts");
    v.field("m_UIBarFill", m_UIBarFill, "Fuel bar fill sprite");
    v.field("m_UIBarOutline", m_UIBarOutline, "Fuel bar outline sprite");
    v.field("m_UIGradient", m_UIGradient, "Fill colour by fuel, 0 empty to 1 full");
    v.field("m_UIBarScaler", m_UIBarScaler, "Scaled to (fuel, 1, 1)");
    v.field("m_UITransform", m_UITransform, "The bar; follows the anchor");
    v.field("m_UIAnchor", m_UIAnchor, "Where the bar sits");
}

JetpackModule* JetpackVisuals::GetJetpackModule() const { return m_JetpackModule.get(); }

void JetpackVisuals::start() {
    SetColor(m_UIBarFill.get(), qm::Color::clear());
    SetColor(m_UIBarOutline.get(), qm::Color::clear());
    // Five seconds at a fade rate of 2 give 10, which clamps to 1 and makes alpha 0, so a tank
    // that is full at the start does not flash its bar.
    m_LastFuelFullTime = time().time() - kFullLongAgo;
    m_FuelWasFull = true;
    const CharacterControllerBase* character = m_Character.get();
    const AbilityModuleManager* manager = character ? character->GetAbilityModuleManager() : nullptr;
    // The name alone does not settle the type: a module of this name but of another class gives
    // null here, and the pack and bar stay hidden.
    m_JetpackModule = manager ? dynamic_cast<JetpackModule*>(manager->GetModuleWithName(kJetpack)) : nullptr;
}

void JetpackVisuals::update() {
    JetpackModule* module = m_JetpackModule.get();
    Show(module && !module->IsLocked());
    UpdateFlame();
    // Without a module everything is hidden and there is no fuel to show.
    if (module) UpdateBar(module->GetFuelAs01Factor());
}

void JetpackVisuals::Show(bool a_Visible) {
    if (qm::GameObject* model = m_JetpackModel.get()) model->setActive(a_Visible);
    if (qm::Transform* bar = m_UITransform.get()) bar->gameObject().setActive(a_Visible);
}

void JetpackVisuals::UpdateFlame() {
    qm::ParticleSystem* flame = m_JetpackParticles.get();
    if (!flame) return;
    const CharacterControllerBase* character = m_Character.get();
    const AbilityModuleManager* manager = character ? character->GetAbilityModuleManager() : nullptr;
    const AbilityModule* current = manager ? manager->GetCurrentModule() : nullptr;
    // Thrust is read from the running ability, not from m_JetpackModule, so the flame does not
    // depend on the lookup made in start().
    const bool thrusting = current && current->GetName() == kJetpack;
    // The emitter is touched only when its state has to change, so play() is not called again on
    // each frame of a long thrust.
    if (thrusting && !flame->isEmitting()) flame->play();
    else if (!thrusting && flame->isEmitting()) flame->stop();
}

void JetpackVisuals::UpdateBar(float a_Fuel) {
    const float now = time().time();
    float alpha = 1.0f;
    // The comparison is exact: at 0.999 the bar is still fully opaque, and clearing the flag lets
    // the next refill start a new fade.
    if (a_Fuel != 1.0f) {
        m_FuelWasFull = false;
    } else {
        // Only the first full frame after a refill stamps the time. Stamping it on every full
        // frame would hold the fade at its beginning.
        if (!m_FuelWasFull) {
            m_LastFuelFullTime = now;
            m_FuelWasFull = true;
        }
        // A quarter of a second after the refill, 0.25 * 2 = 0.5 leaves alpha at 0.5; from half a
        // second on the clamp holds it at 0.
        alpha = 1.0f - qm::mathf::clamp01((now - m_LastFuelFullTime) * kFadeRate);
    }
    m_BarAlpha = alpha;
    SetColor(m_UIBarFill.get(), m_UIGradient.evaluate(a_Fuel).withAlpha(alpha));
    SetColor(m_UIBarOutline.get(), qm::Color::white().withAlpha(alpha));
    if (qm::Transform* scaler = m_UIBarScaler.get()) scaler->setLocalScale(qm::Vec3(a_Fuel, 1.0f, 1.0f));
    qm::Transform* bar = m_UITransform.get();
    // Only the position is taken over; the anchor's rotation and scale are not copied.
    if (const qm::Transform* anchor = m_UIAnchor.get(); bar && anchor) bar->setPosition(anchor->position());
}

void JetpackVisuals::SetColor(qm::SpriteRenderer* a_Sprite, qm::Color a_Color) {
    if (a_Sprite) a_Sprite->color = a_Color;
}
