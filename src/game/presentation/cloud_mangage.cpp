#include "game/presentation/cloud_mangage.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/presentation/cloud_move.h"

void CloudMangage::visitFields(qm::FieldVisitor& v) {
    v.field("preCloud", preCloud, "Template of a cloud (with cloudMove)");
    v.field("endX", endX, "World x past which a cloud is replaced");
    v.field("startX", startX, "Local x where the replacement starts");
    v.field("speed", speed, "Drift of the replacements per physics step");
}

void CloudMangage::physicsStep() {
    // Replacing adds children: walk the ones there were.
    const std::vector<qm::Transform*> clouds = transform().children();
    for (qm::Transform* cloud : clouds)
        if (cloud->gameObject().activeSelf() && cloud->position().x < endX) Replace(*cloud);
}

void CloudMangage::Replace(qm::Transform& a_Old) {
    const qm::GameObject* original = preCloud.get();
    if (!original) return;
    qm::GameObject& copy = world().instantiate(*original, &transform());
    copy.transform().setLocalPosition(qm::Vec3(startX, a_Old.localPosition().y, 0.0f));
    copy.setActive(true);
    if (auto* drift = copy.getComponent<cloudMove>()) drift->one = speed;
    // Removal waits for the end of the frame; the old cloud must not count again before.
    a_Old.gameObject().setActive(false);
    world().destroy(a_Old.gameObject());
}
