/*
 * Leaves fading copies of the sprite behind a fast-moving character. Chain() alternates between
 * recording delayPos and calling MakeClone(), which reuses a copy from m_Copies or instantiates
 * one and gives it the current sprite at the recorded position. PlayerTrail() is the single place
 * that starts the chain, and m_Chain holds its handle so that a restart can stop the old one.
 */
#include "game/presentation/player_trail_script.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/quality_settings.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/sprite_animator.h"

namespace {
// The position is taken half way between two copies, so each copy lags a little behind.
constexpr float kRecordDelay = 0.03f;
constexpr float kCloneDelay = 0.03f;
constexpr float kMinSpeed = 1.0f;
}  // namespace

void PlayerTrailScript::visitFields(qm::FieldVisitor& v) {
    v.field("renderClone", renderClone, "Template of one after-image (a sprite that fades and removes itself)");
    v.field("spAni", spAni, "The character's sprite animator: its speed gates the copies");
    v.field("fly", fly, "Parent of the copies; empty: the top of the scene");
}

void PlayerTrailScript::start() { PlayerTrail(); }

// A chain stopped by a deactivation (a respawn) picks up again when the object returns.
void PlayerTrailScript::onEnable() {
    // The first launch is left to start(). Without the isRunning test, a chain still alive would
    // be replaced and its timing would begin again.
    if (hasStarted() && !world().routines().isRunning(m_Chain)) PlayerTrail();
}

void PlayerTrailScript::PlayerTrail() {
    MakeClone();
    if (!isActiveAndEnabled()) return;
    // One chain at a time: a restart (spawn and reset) replaces the running one.
    stopRoutine(m_Chain);
    m_Chain = startRoutine(Chain());
}

qm::Routine PlayerTrailScript::Chain() {
    while (isActiveAndEnabled()) {
        co_await qm::WaitSeconds{kRecordDelay};
        if (!isActiveAndEnabled()) break;
        delayPos = transform().position();
        co_await qm::WaitSeconds{kCloneDelay};
        if (!isActiveAndEnabled()) break;
        MakeClone();
    }
}

void PlayerTrailScript::MakeClone() {
    qm::SpriteRenderer* own = getComponent<qm::SpriteRenderer>();
    std::shared_ptr<const qm::Sprite> shown = own ? own->sprite() : nullptr;
    const SpriteAnimator* animator = spAni.get();
    const qm::GameObject* original = renderClone.get();
    // Zero means that no position has been recorded yet, as on the call from start(); a position
    // exactly at the origin is skipped too.
    if (delayPos == qm::Vec3::zero() || !animator || !original) return;
    if (!(animator->GetMycSpeed().length() > kMinSpeed)) return;
    if (!qm::QualitySettings::of(world()).afterImageAllowed()) return;
    qm::GameObject* parentObject = fly.get();
    qm::Transform* parent = parentObject ? &parentObject->transform() : nullptr;
    qm::GameObject* copy = FreeCopy();
    if (!copy) {
        copy = &world().instantiate(*original, parent);
        m_Copies.emplace_back(copy);
    } else if (copy->transform().parent() != parent) {
        copy->transform().setParent(parent, false);
    }
    copy->transform().setPositionAndRotation(delayPos, transform().rotation());
    if (auto* renderer = copy->getComponent<qm::SpriteRenderer>()) {
        renderer->setSprite(shown);
        // A reused copy may have faded to alpha 0. Without the template's colour it would stay
        // invisible, and FreeCopy() would count it as free at once.
        if (const auto* look = original->getComponent<qm::SpriteRenderer>()) renderer->color = look->color;
    }
    qm::Vec3 scale = transform().localScale();
    // The copy need not hang under the same parent, so a mirrored pivot is carried over by hand: a
    // local x scale of 1 under a parent at -1 becomes -1.
    if (const qm::Transform* up = transform().parent(); up && up->localScale().x == -1.0f) scale.x = -scale.x;
    copy->transform().setLocalScale(scale);
    copy->setActive(true);
}

qm::GameObject* PlayerTrailScript::FreeCopy() {
    // Copies removed by something else (a template that destroys itself) drop out.
    std::erase_if(m_Copies, [](const qm::Ref<qm::GameObject>& c) { return !c; });
    qm::GameObject* free = nullptr;
    for (const qm::Ref<qm::GameObject>& ref : m_Copies) {
        qm::GameObject* copy = ref.get();
        const auto* renderer = copy->getComponent<qm::SpriteRenderer>();
        // In use means active with some alpha left. The loop runs on after the first free copy
        // because every faded one has to be switched off.
        if (copy->activeSelf() && renderer && renderer->color.a > 0.0f) continue;
        copy->setActive(false);
        if (!free) free = copy;
    }
    return free;
}

void PlayerTrailScript::onDestroy() {
    // The copies hang under `fly` or at the top of the scene, so removing this object alone need
    // not remove them.
    for (const qm::Ref<qm::GameObject>& copy : m_Copies) world().destroy(copy);
    m_Copies.clear();
}
