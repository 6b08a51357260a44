#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/physics/geometry/shape.h"

namespace qm {

class PhysicsWorld;
class Rigidbody;

// World-space axis-aligned bounds.
struct Bounds {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

// A physics volume attached to an object. Box, sphere and capsule derive from it.
// It registers with the world's physics while enabled and active.
class Collider : public Component {
public:
    // Data files may point a handle at any collider shape by this name.
    static constexpr const char* kTypeName = "Collider";

    bool isTrigger = false;

    // The rigid body this collider belongs to: on its object or an ancestor; null if none.
    Rigidbody* attachedRigidbody() const;
    Bounds bounds() const;
    PhysicsWorld& physics() const;
    // The collider's volume in world space, from the object's world pose and lossy scale.
    virtual Shape worldShape() const = 0;

    void visitFields(FieldVisitor& visitor) override;
    void onEnable() override;
    void onDisable() override;

    // Physics-layer bookkeeping.
    int proxyId() const { return proxyId_; }

protected:
    // Shape data changed (radius, size...): refresh bounds before the next query.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    int proxyId_ = -1;
};

}  // namespace qm
