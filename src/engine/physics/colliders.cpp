/*
 * Turns box, sphere and capsule components into world-space shapes and tells the physics world
 * when they come, go or change. Setters store a value and call shapeChanged, while a field visit
 * does so only if a value differs afterwards. No shape is cached here: worldShape reads the
 * transform's pose and scale on every call. Rigidbody's move calls only record a target and raise
 * a flag.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace qm {

// --- Collider ------------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(true); }

PhysicsWorld& Collider::physics() const { return PhysicsWorld::of(world()); }

Bounds Collider::bounds() const {
    // Computed from the current pose, so this needs no proxy and is not the tree's fat box.
    Aabb box = boundsOf(worldShape());
    return {box.min, box.max};
}

void Collider::visitFields(FieldVisitor& visitor) { visitor.field("isTrigger", isTrigger); }

void Collider::onEnable() { physics().addCollider(*this); }
void Collider::onDisable() { physics().removeCollider(*this); }

void Collider::shapeChanged() {
    // The id starts at -1, so a collider without a proxy skips the physics call but still touches
    // its transform.
    if (proxyId_ >= 0) physics().colliderChanged(*this);
    // What draws the object's shape (a box visual sized by its collider) sees it as moved.
    if (hasObject()) transform().touch();
}

// --- BoxCollider ---------------------------------------------------------------------

void BoxCollider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

void BoxCollider::visitFields(FieldVisitor& visitor) {
    Collider::visitFields(visitor);
    // The visitor may write through the references it gets, so copies taken first reveal whether
    // anything changed.
    Vec3 c = center_, s = size_;
    visitor.field("center", center_);
    visitor.field("size", size_);
    if (!(c == center_) || !(s == size_)) shapeChanged();
}

Shape BoxCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec3 half = Vec3::scale(size_, scale) * 0.5f;
    // A mirroring scale gives a negative half: size 2 at scale -3 yields -3, stored as 3.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return BoxShape{t.transformPoint(center_), t.rotation(), half};
}

// --- SphereCollider ------------------------------------------------------------------

void SphereCollider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void SphereCollider::visitFields(FieldVisitor& visitor) {
    Collider::visitFields(visitor);
    Vec3 c = center_;
    float r = radius_;
    visitor.field("center", center_);
    visitor.field("radius", radius_);
    if (!(c == center_) || r != radius_) shapeChanged();
}

Shape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    // A sphere cannot stretch into an ellipsoid, so the largest scale wins: radius 0.5 at scale
    // (1, -3, 2) becomes 1.5.
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return SphereShape{t.transformPoint(center_), std::fabs(radius_) * k};
}

// --- CapsuleCollider -----------------------------------------------------------------

void CapsuleCollider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // worldShape indexes an array of three with this value, so 5 becomes 2 and -1 becomes 0.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

void CapsuleCollider::visitFields(FieldVisitor& visitor) {
    Collider::visitFields(visitor);
    Vec3 c = center_;
    float r = radius_, h = height_;
    int d = direction_;
    visitor.field("center", center_);
    visitor.field("radius", radius_);
    visitor.field("height", height_);
    visitor.field("direction", direction_, "0: x, 1: y, 2: z");
    // Clamped before the comparison, so writing 7 over 2 ends as 2 and counts as unchanged.
    direction_ = std::clamp(direction_, 0, 2);
    if (!(c == center_) || r != radius_ || h != height_ || d != direction_) shapeChanged();
}

Shape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    float abs[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    int a = direction_;
    // The modulo picks the two axes across the capsule: for a = 1 they are 2 and 0.
    float cross = std::max(abs[(a + 1) % 3], abs[(a + 2) % 3]);
    float radius = std::fabs(radius_) * cross;
    float height = std::fabs(height_) * abs[a];
    // Distance from the centre to each cap's centre: height 2 and radius 0.5 give 0.5. A height
    // below twice the radius gives 0, so both ends coincide and the capsule becomes a ball.
    float half = std::max(0.0f, height * 0.5f - radius);
    Vec3 axis = a == 0 ? Vec3::right() : (a == 1 ? Vec3::up() : Vec3::forward());
    Vec3 dir = t.rotation() * axis;
    Vec3 c = t.transformPoint(center_);
    return CapsuleShape{c - dir * half, c + dir * half, radius};
}

// --- Rigidbody -------------------------------------------------------------------------

void Rigidbody::movePosition(Vec3 position) {
    // The transform stays put here, and a later call replaces the target.
    targetPosition_ = position;
    hasTargetPosition_ = true;
}

void Rigidbody::moveRotation(Quat rotation) {
    targetRotation_ = rotation;
    hasTargetRotation_ = true;
}

Vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::visitFields(FieldVisitor& visitor) { visitor.field("isKinematic", isKinematic); }

void Rigidbody::awake() { warnIfNotKinematic(); }

void Rigidbody::warnIfNotKinematic() {
    // The flag limits the warning to once per body; isKinematic itself is left as it was.
    if (isKinematic || warnedNotKinematic_) return;
    warnedNotKinematic_ = true;
    Log::warning("Rigidbody on '" + gameObject().name() +
                 "' is not kinematic; only kinematic bodies are simulated, so it is treated as kinematic");
}

void Rigidbody::onEnable() { PhysicsWorld::of(world()).bodyChanged(*this, true); }
void Rigidbody::onDisable() { PhysicsWorld::of(world()).bodyChanged(*this, false); }

}  // namespace qm
