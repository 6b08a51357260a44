#pragma once

#include "engine/math/vec3.h"

namespace qm {
class ParticleSystem;
}

// How the movement effects place their bursts: the emitter moves to a point, turns so its
// forward axis (the way its cone opens) points along a direction with world -z as its up,
// and emits a count at once.
class ParticleAim {
public:
    static void AimAndEmit(qm::ParticleSystem& a_System, qm::Vec3 a_Point, qm::Vec3 a_Direction, int a_Count);
};
