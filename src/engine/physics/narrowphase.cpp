#include "engine/physics/narrowphase.h"

// Bridges the physics world to the exact geometry. Provisional until the geometry's cast
// entry points land: nothing is hit.
namespace qm::narrowphase {

bool raycast(const Shape&, Vec3, Vec3, float, CastHit&) { return false; }
bool sphereCast(const Shape&, Vec3, float, Vec3, float, CastHit&) { return false; }
bool capsuleCast(const Shape&, Vec3, Vec3, float, Vec3, float, CastHit&) { return false; }
bool overlaps(const Shape&, const Shape&) { return false; }
bool contact(const Shape&, const Shape&, float, Contact&) { return false; }

}  // namespace qm::narrowphase
