/*
 * Keeps each object's pose relative to its parent and derives the world pose from it on demand.
 * Setters write local values and call markMoved(), which makes the cached world values of the
 * subtree stale and queues watched transforms with the world; readers call refreshWorld(), which
 * recomputes up the parent chain only as far as it is stale. World setters convert into the
 * parent's space and then use the local ones. Code that writes local fields directly has to call
 * markMoved() itself. Watch counts are kept along the ancestors, so reparenting must move them
 * too.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"

namespace qm {

namespace {
Vec3 safeInverseScale(Vec3 s) {
    // An axis scaled to zero cannot be undone; it maps to 0 instead of infinity, so inverse
    // transforms stay finite.
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform::~Transform() = default;

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markMoved();
}

void Transform::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    markMoved();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markMoved();
}

void Transform::refreshWorld() const {
    if (!worldDirty_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        // The parent's cached fields are read directly below, so they must be brought up to date
        // first.
        parent_->refreshWorld();
        // Scale first, then rotate, then shift: under an unrotated parent at (10,0,0) with scale
        // 2, a local position of (1,0,0) lands at (12,0,0).
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Vec3::scale(parent_->worldScale_, localPosition_);
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vec3::scale(parent_->worldScale_, localScale_);
    }
    worldDirty_ = false;
}

Vec3 Transform::position() const {
    refreshWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    setLocalPosition(parent_->inverseTransformPoint(p));
}

void Transform::setRotation(Quat q) {
    if (!parent_) {
        setLocalRotation(q);
        return;
    }
    setLocalRotation(parent_->rotation().inverse() * q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setRotation(q);
    setPosition(p);
}

void Transform::setUp(Vec3 direction) { setRotation(Quat::fromTo(Vec3::up(), direction)); }
void Transform::setRight(Vec3 direction) { setRotation(Quat::fromTo(Vec3::right(), direction)); }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world pose depends on the old parent, so it is read before detaching.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    Transform* old = parent_;
    detachFromParent();
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_ > 0) parent_->countWatches(watchedBelow_);
    }
    if (keepWorldPose) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(p);
            localRotation_ = (parent_->rotation().inverse() * r).normalized();
            // A world scale of 2 under a parent of scale 4 gives a local 0.5.
            localScale_ = Vec3::scale(s, safeInverseScale(parent_->lossyScale()));
        } else {
            localPosition_ = p;
            localRotation_ = r;
            localScale_ = s;
        }
    }
    markMoved();
    // Reported last, because the world may run component callbacks from here and they should see
    // the finished link and pose.
    gameObject().world().transformReparented(*this, old);
}

void Transform::detachFromParent() {
    if (!parent_) return;
    // Has to run while parent_ is still set: the old ancestors give back the watches held in this
    // subtree.
    if (watchedBelow_ > 0) parent_->countWatches(-watchedBelow_);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) {
        // rootObjects() closes the gaps left by removed roots, so the position found is a true
        // index.
        const auto& roots = gameObject().world().rootObjects();
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts places after the removal: in A, B, C, moving A to 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and there is no going back: with two children named
        // A, "A/B" fails if only the second one holds a B.
        for (Transform* c : current->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path gives this transform itself.
    return const_cast<Transform*>(current);
}

Vec3 Transform::transformPoint(Vec3 p) const {
    refreshWorld();
    return worldPosition_ + worldRotation_ * Vec3::scale(worldScale_, p);
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    refreshWorld();
    // Undoes transformPoint() in reverse order: shift, rotation, scale.
    return Vec3::scale(safeInverseScale(worldScale_), worldRotation_.inverse() * (p - worldPosition_));
}

Vec3 Transform::transformVector(Vec3 v) const {
    refreshWorld();
    return worldRotation_ * Vec3::scale(worldScale_, v);
}

Vec3 Transform::inverseTransformVector(Vec3 v) const {
    refreshWorld();
    return Vec3::scale(safeInverseScale(worldScale_), worldRotation_.inverse() * v);
}

void Transform::translate(Vec3 delta, Space space) {
    // Only the rotation is applied, so a step of 1 stays 1 world unit long whatever the object's
    // scale.
    if (space == Space::Self) delta = transformDirection(delta);
    setPosition(position() + delta);
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::angleAxis(degrees, axis);
    // Multiplying on the right turns about the object's own axes; the world case multiplies on the
    // left.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::addWatch(int channel) {
    ++watchers_[channel];
    countWatches(1);
}

void Transform::removeWatch(int channel) {
    --watchers_[channel];
    countWatches(-1);
}

void Transform::countWatches(int delta) {
    // Ancestors carry the count so that markMoved() can tell, without descending, whether a stale
    // subtree still holds something watched.
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::markMoved() {
    worldDirty_ = true;
    for (int channel = 0; channel < kWatchChannels; ++channel)
        if (watchers_[channel] > 0 && !(queued_ & (1u << channel))) {
            // The bit keeps the transform to one entry per channel until takeMovedTransforms()
            // clears it.
            queued_ |= static_cast<std::uint8_t>(1u << channel);
            gameObject().world().queueMoved(*this, channel);
        }
    // A stale child has stale descendants already; only watched ones still need queueing.
    for (Transform* c : children_)
        if (!c->worldDirty_ || c->watchedBelow_ > 0) c->markMoved();
}

void Transform::visitFields(FieldVisitor& visitor) {
    // The visitor works on copies, so one that only reads changes nothing and does not count as a
    // move.
    Vec3 p = localPosition_;
    Quat r = localRotation_;
    Vec3 s = localScale_;
    visitor.field("localPosition", p);
    visitor.field("localRotation", r);
    visitor.field("localScale", s);
    if (!(p == localPosition_) || !(r == localRotation_) || !(s == localScale_)) {
        localPosition_ = p;
        localRotation_ = r.normalized();
        localScale_ = s;
        markMoved();
    }
}

}  // namespace qm
