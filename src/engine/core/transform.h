#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace qm {

enum class Space { World, Self };

// Position, rotation and scale of a scene object, relative to its parent.
// World values are cached and recomputed lazily. Any change marks this transform and its
// subtree as moved, which the physics layer uses to refresh its bounds. A transform whose
// world values are stale has stale descendants too, so marking stops at a stale subtree
// that holds nothing watched: moving an object with many children costs little.
class Transform final : public Component {
    QM_COMPONENT(Transform)

public:
    Transform() = default;
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const;
    Quat rotation() const;
    // World scale ignoring skew: the product of the scales up the chain.
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    // Turns the object so that its up axis points along `direction`.
    void setUp(Vec3 direction);
    void setRight(Vec3 direction);

    Transform* parent() const { return parent_; }
    // With keepWorldPose the object stays where it is in the world; otherwise its local
    // values are kept and it moves with the new parent.
    void setParent(Transform* parent, bool keepWorldPose = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform& root();
    bool isChildOf(const Transform& other) const;
    // Descendant by relative path "A/B" (inactive objects included), or null.
    Transform* find(std::string_view path) const;

    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 transformVector(Vec3 v) const;
    Vec3 inverseTransformVector(Vec3 v) const;

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);

    // Moved notifications, one queue per watcher kind (kPhysicsWatch, kRenderWatch): while
    // watched on a channel, a move queues this transform once in that channel's moved list.
    static constexpr int kPhysicsWatch = 0;
    static constexpr int kRenderWatch = 1;
    static constexpr int kWatchChannels = 2;
    void addWatch(int channel = kPhysicsWatch);
    void removeWatch(int channel = kPhysicsWatch);
    // Counts as moved (queued on every watched channel) without changing: for a change in
    // the object's geometry that its transform does not show (a collider resized).
    void touch() { markMoved(); }

    void visitFields(FieldVisitor& visitor) override;

private:
    void markMoved();
    void refreshWorld() const;
    void detachFromParent();
    // Adds `delta` watches to the counts of this transform and its ancestors.
    void countWatches(int delta);

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool worldDirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
    int watchers_[kWatchChannels] = {};
    int watchedBelow_ = 0;  // watches on this transform and its descendants, any channel
    std::uint8_t queued_ = 0;  // bit per channel

    friend class World;
    friend class GameObject;
};

}  // namespace qm
