#include "game/presentation/particle_aim.h"

#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/particles/particle_system.h"

void ParticleAim::AimAndEmit(qm::ParticleSystem& a_System, qm::Vec3 a_Point, qm::Vec3 a_Direction, int a_Count) {
    qm::Transform& t = a_System.transform();
    t.setPosition(a_Point);
    // Looking at its own position leaves the emitter turned as it was.
    if (a_Direction.sqrLength() > 0.0f) t.setRotation(qm::Quat::lookRotation(a_Direction, qm::Vec3(0.0f, 0.0f, -1.0f)));
    a_System.emit(a_Count);
}
