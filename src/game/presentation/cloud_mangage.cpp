#include "game/presentation/cloud_mangage.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/cloud_move.h"

void CloudMangage::visitFields(qm::FieldVisitor& v) {
    v.field("preCloud", preCloud, "Template of a cloud (with cloudMove)");
    v.field("endX", endX, "World x past which a cloud is replaced");
    v.field("startX", startX, "Local x where the replacement starts");
    v.field("speed", speed, "Drift of the replacements per physics step");
}

void CloudMangage::physicsStep() {
    // Replacing adds children at the end: walk the ones there were.
    const int clouds = transform().childCount();
    for (int i = 0; i < clouds; ++i) {
        qm::Transform& cloud = *transform().child(i);
        if (cloud.gameObject().activeSelf() && cloud.position().x < endX) Replace(cloud);
    }
}

void CloudMangage::Replace(qm::Transform& a_Old) {
    const qm::GameObject* original = preCloud.get();
    if (!original) return;
    qm::GameObject* fresh = &a_Old.gameObject();
    if (!Refresh(*fresh, *original)) {
        fresh = &world().instantiate(*original, &transform());
        fresh->setActive(true);
        // Removal waits for the end of the frame; the old cloud must not count again before.
        a_Old.gameObject().setActive(false);
        world().destroy(a_Old.gameObject());
    }
    fresh->transform().setLocalPosition(qm::Vec3(startX, a_Old.localPosition().y, 0.0f));
    if (auto* drift = fresh->getComponent<cloudMove>()) drift->one = speed;
}

// A cloud made like the template (a sprite and its drift, nothing more) takes the template's
// look where it is: the picture a new copy would give, without making and removing an
// object each time a cloud comes round.
bool CloudMangage::Refresh(qm::GameObject& a_Cloud, const qm::GameObject& a_Original) {
    auto* sprite = a_Cloud.getComponent<qm::SpriteRenderer>();
    const auto* look = a_Original.getComponent<qm::SpriteRenderer>();
    if (!sprite || !look || !a_Cloud.getComponent<cloudMove>()) return false;
    if (a_Cloud.components().size() != a_Original.components().size() || a_Cloud.transform().childCount() != 0 ||
        a_Original.transform().childCount() != 0)
        return false;
    sprite->setSprite(look->spriteName());
    sprite->color = look->color;
    sprite->flipX = look->flipX;
    sprite->flipY = look->flipY;
    sprite->sortingLayerName = look->sortingLayerName;
    sprite->sortingOrder = look->sortingOrder;
    a_Cloud.transform().setLocalRotation(a_Original.transform().localRotation());
    a_Cloud.transform().setLocalScale(a_Original.transform().localScale());
    return true;
}
