/*
 * Lets a body pass through the platform while it is in the trigger. Entering turns off the
 * collision between its collider and the platform's and lists the collider; leaving turns the
 * collision on again and removes the entry; a level start restores every listed pair. The list
 * decides which pairs are restored, so it must change together with the ignore calls.
 */
#include "game/world/one_way_platform.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/levels/level_start_subscription.h"

void OneWayPlatform::visitFields(qm::FieldVisitor& v) {
    v.field("m_PlatformCollider", m_PlatformCollider, "The platform's solid volume, opened and closed");
}

void OneWayPlatform::onEnable() {
    // The callback holds this object's address, so the subscription must end in onDisable before
    // the object goes away.
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
}

void OneWayPlatform::onDisable() { m_LevelStart.Unsubscribe(); }

void OneWayPlatform::onTriggerEnter(qm::Collider& a_Other) { DisableForObject(&a_Other); }

void OneWayPlatform::onTriggerExit(qm::Collider& a_Other) { EnableForObject(&a_Other); }

bool OneWayPlatform::IsIgnoringCollider(const qm::Collider* a_Collider) const {
    // The enter and exit paths rule out null beforehand, so an emptied reference in the list
    // cannot match there.
    return std::any_of(m_IgnoredColliders.begin(), m_IgnoredColliders.end(),
                       [a_Collider](const qm::Ref<qm::Collider>& c) { return c.get() == a_Collider; });
}

void OneWayPlatform::SetPlatformLayer(const char* a_LayerName) {
    const int layer = world().project().layerFromName(a_LayerName);
    // A negative number leaves the platform on its present layer. The collider is used unchecked
    // here, so callers test it first.
    if (layer >= 0) m_PlatformCollider->gameObject().setLayer(layer);
}

void OneWayPlatform::DisableForObject(qm::Collider* a_Collider) {
    // Skipping a collider already listed keeps it to one entry, however often it is reported.
    if (!a_Collider || !m_PlatformCollider || IsIgnoringCollider(a_Collider)) return;
    SetPlatformLayer("Ignore Raycast");
    qm::PhysicsWorld::of(world()).ignoreCollision(*m_PlatformCollider, *a_Collider, true);
    m_IgnoredColliders.emplace_back(a_Collider);
}

void OneWayPlatform::EnableForObject(qm::Collider* a_Collider) {
    // An unlisted collider is left alone, so its collision setting with the platform is not
    // touched.
    if (!a_Collider || !m_PlatformCollider || !IsIgnoringCollider(a_Collider)) return;
    SetPlatformLayer("Default");
    qm::PhysicsWorld::of(world()).ignoreCollision(*m_PlatformCollider, *a_Collider, false);
    std::erase_if(m_IgnoredColliders, [a_Collider](const qm::Ref<qm::Collider>& c) { return c.get() == a_Collider; });
}

void OneWayPlatform::ResetStart() {
    if (qm::Collider* platform = m_PlatformCollider.get()) {
        SetPlatformLayer("Default");
        // References that no longer lead to a collider are passed over.
        for (const qm::Ref<qm::Collider>& ignored : m_IgnoredColliders)
            if (qm::Collider* body = ignored.get()) qm::PhysicsWorld::of(world()).ignoreCollision(*platform, *body, false);
    }
    // The list is emptied even without a platform collider. An exit reported after this finds no
    // entry and does nothing, while the next entry counts as new.
    m_IgnoredColliders.clear();
}
