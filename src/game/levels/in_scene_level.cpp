/*
 * Tells where to put the character in a level and how far the level's solid parts reach. Both
 * answers are computed on each call from the current transforms and colliders.
 */
#include "game/levels/in_scene_level.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "game/levels/check_point.h"

void InSceneLevel::visitFields(qm::FieldVisitor& v) {
    v.field("m_StartPoint", m_StartPoint, "Where the character is placed when the level starts or restarts");
    v.field("prevZ", prevZ, "Camera depth distance in this level");
    v.field("prevX", prevX, "Camera horizontal offset in this level");
    v.field("prevY", prevY, "Camera vertical offset in this level");
    v.field("checkp", checkp, "The level's checkpoint marker");
}

qm::Vec3 InSceneLevel::GetStartPosition() const {
    const qm::Transform* start = m_StartPoint.get();
    return start ? start->position() : transform().position();
}

bool InSceneLevel::GetBounds(qm::Bounds& o_Bounds) const {
    bool any = false;
    for (qm::Collider* c : gameObject().getComponentsInChildren<qm::Collider>()) {
        // Triggers block nothing and disabled colliders are not in play, so neither widens the
        // box.
        if (c->isTrigger || !c->isActiveAndEnabled()) continue;
        const qm::Bounds b = c->bounds();
        if (!any) {
            // The first box replaces whatever the caller passed in, which would otherwise leak
            // into the union. Boxes spanning x 2..5 and 4..9 then give 2..9. With no solid
            // collider, o_Bounds stays untouched.
            o_Bounds = b;
            any = true;
            continue;
        }
        o_Bounds.min = {std::min(o_Bounds.min.x, b.min.x), std::min(o_Bounds.min.y, b.min.y), std::min(o_Bounds.min.z, b.min.z)};
        o_Bounds.max = {std::max(o_Bounds.max.x, b.max.x), std::max(o_Bounds.max.y, b.max.y), std::max(o_Bounds.max.z, b.max.z)};
    }
    return any;
}
