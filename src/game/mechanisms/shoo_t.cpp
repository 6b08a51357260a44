/*
 * Casts one ray per frame and uses the result twice: for the end of the drawn line and for the
 * effect on whatever was met. lateUpdate calls DrawBeam, which has CastRay fill ray and hit, and
 * calls OnBeamHit only after a cast that hit something, since OnBeamHit reads the collider without
 * a null check.
 */
#include "game/mechanisms/shoo_t.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/mechanisms/hp_wall.h"
#include "game/mechanisms/player_body.h"

namespace {

constexpr float kBeamWidth = 0.1f;
// Limits only the drawn line. The ray has infinite reach, so a wall 50 units away is still hit and
// the beam is drawn all the way to it.
constexpr float kMissLength = 20.0f;
constexpr float kSparkLifetime = 0.5f;

}  // namespace

// Separate from visitFields so that a derived turret can list the beam fields together with its
// own.
void ShooT::visitBeamFields(qm::FieldVisitor& v) {
    v.field("reader", reader, "The beam line; its object is the beam origin");
    v.field("direction", direction, "Direction of fire");
    v.field("spark", spark, "Effect template made where the beam hits");
    v.field("openshoot", openshoot, "The beam is on");
}

void ShooT::visitFields(qm::FieldVisitor& v) { visitBeamFields(v); }

void ShooT::awake() {
    if (qm::LineRenderer* line = reader.get()) line->setWidth(kBeamWidth, kBeamWidth);
}

void ShooT::lateUpdate() { DrawBeam(qm::PhysicsWorld::kInfinity, kMissLength); }

qm::Vec3 ShooT::BeamOrigin() const {
    const qm::LineRenderer* line = reader.get();
    // Without a line the turret's own position is the origin, and the beam still hits things
    // although nothing is drawn.
    return line ? line->transform().position() : transform().position();
}

bool ShooT::CastRay(float a_Reach) {
    ray = {BeamOrigin(), direction.normalized()};
    // Drops the previous result, so a miss does not leave a collider pointer from an earlier frame
    // behind.
    hit = {};
    qm::PhysicsWorld& physics = qm::PhysicsWorld::of(world());
    return physics.raycast(ray.origin, ray.direction, hit, a_Reach, physics.defaultRaycastLayers());
}

void ShooT::DrawBeam(float a_Reach, float a_MissLength) {
    qm::LineRenderer* line = reader.get();
    if (!openshoot) {
        // Zero points erase the beam; otherwise the last line drawn would stay visible while the
        // turret is off.
        if (line) line->setPositionCount(0);
        return;
    }
    const bool hitSomething = CastRay(a_Reach);
    if (line) {
        line->setPositionCount(2);
        line->setPosition(0, ray.origin);
        line->setPosition(1, hitSomething ? hit.point : ray.origin + ray.direction * a_MissLength);
    }
    if (hitSomething) OnBeamHit();
}

void ShooT::OnBeamHit() {
    if (const qm::GameObject* effect = spark.get()) {
        qm::GameObject& copy = world().instantiate(*effect, hit.point, qm::Quat::identity());
        copy.setActive(true);
        // Each frame of contact makes its own copy, so at 60 frames per second about 30 sparks
        // exist at once.
        world().destroy(copy, kSparkLifetime);
    }
    qm::GameObject& target = hit.collider->gameObject();
    // The wall test comes first: an object with an hpWall only loses a hit point, even if it is on
    // the player layer.
    if (hpWall* wall = target.getComponent<hpWall>()) {
        wall->kouHp();
    } else if (PlayerBody::IsOnPlayerLayer(target)) {
        if (InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world())) switcher->Die("beam", &gameObject());
    }
}
