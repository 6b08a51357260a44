#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"

namespace qm {
class LineRenderer;
}

// A ray as the turrets cast it: from the beam origin along the direction of fire.
struct TurretRay {
    qm::Vec3 origin;
    qm::Vec3 direction;
};

// A laser turret. While `openshoot` is set it draws its beam every frame, after all
// per-frame updates: a two-point line from the beam origin (the `reader` line's object)
// along `direction` to the first thing the ray meets, with a spark there. A breakable wall
// it meets loses a hit point (one per frame, and it shields whatever stands behind it); the
// character it meets dies. Without a hit the beam is drawn 20 units long. Switches turn it
// on and off through `openshoot`.
class ShooT : public qm::Component {
    QM_COMPONENT(ShooT)

public:
    // The beam; its object's position is the beam origin.
    qm::Ref<qm::LineRenderer> reader;
    // Direction of fire (normalised at use).
    qm::Vec3 direction{1.0f, 0.0f, 0.0f};
    // Effect template: a copy is made where the beam hits, each frame, removed 0.5 s later.
    qm::Ref<qm::GameObject> spark;
    bool openshoot = false;
    // The last ray and its hit (the hit's pointers only last until the end of its frame).
    qm::RaycastHit hit;
    TurretRay ray;

    void changeFire(bool b) { openshoot = b; }

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void lateUpdate() override;

protected:
    void visitBeamFields(qm::FieldVisitor& v);
    // One frame of the beam: reach of the ray, and length of a beam that hits nothing.
    void DrawBeam(float a_Reach, float a_MissLength);
    qm::Vec3 BeamOrigin() const;
    // Casts the ray from the beam origin along the direction of fire; fills `ray` and `hit`.
    bool CastRay(float a_Reach);

private:
    void OnBeamHit();
};
