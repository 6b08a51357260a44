#pragma once

#include <string>
#include <string_view>

#include "engine/data/layer_mask.h"
#include "engine/math/vec3.h"
#include "engine/physics/raycast_hit.h"

namespace qm {

class PhysicsWorld;
struct ProjectSettings;

// One physics query of `quillmoth query`, read from its JSON text:
//   {"type": "raycastAll|raycast|sphereCastAll|capsuleCastAll|capsuleCast|checkCapsule|overlapSphere",
//    "origin", "p1", "p2", "direction": [x, y(, z)], "radius": r, "distance": d,
//    "mask": "all" | number | [names and numbers], "triggers": "global|ignore|collide"}
struct PhysicsQuery {
    std::string type;
    Vec3 origin, p1, p2, direction;
    float radius = 0.0f;
    float distance;  // unbounded unless given
    LayerMask mask = LayerMask::all();
    TriggerRule triggers = TriggerRule::UseGlobal;

    PhysicsQuery();
};

// False with a one-line `error` for text that is not such a query.
bool parsePhysicsQuery(std::string_view text, const ProjectSettings& project, PhysicsQuery& out, std::string& error);

// Runs the query and returns its result as one line of JSON: the hits
// ([{"point", "normal", "distance", "collider"}]), the colliders of an overlap, or true/false.
std::string runPhysicsQuery(PhysicsWorld& physics, const PhysicsQuery& query);

}  // namespace qm
