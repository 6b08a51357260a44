/*
 * Turns the JSON text of one physics query into a PhysicsQuery, runs it on a PhysicsWorld and
 * gives the answer back as JSON text. parsePhysicsQuery() checks the keys against the query type
 * before it reads values, because the readers accept an absent key. runPhysicsQuery() then picks
 * the physics call by the type's name and relies on the parser having let only known names
 * through.
 */
#include "engine/runtime/physics_query.h"

#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/data/json_document.h"
#include "engine/data/json_field_reader.h"
#include "engine/data/json_numbers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm {

namespace {

// An absent key is no error and leaves `out` as it was; checkKeys() has by then refused a query
// that lacks a key it needs. Two numbers leave z at 0, so [3, 4] reads as (3, 4, 0).
bool readVec(const nlohmann::json& q, const char* key, Vec3& out, std::string& error) {
    auto it = q.find(key);
    if (it == q.end()) return true;
    float v[3] = {0, 0, 0};
    if (!it->is_array() || it->size() < 2 || it->size() > 3) {
        error = std::string("\"") + key + "\" must be [x, y] or [x, y, z]";
        return false;
    }
    if (!jsonToFloats(*it, v, 2, 3)) {
        error = std::string("\"") + key + "\" must hold finite numbers";
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

// A radius or distance: finite and not negative (a negative radius would be read as its
// size by the physics and a negative distance means nothing).
bool readLength(const nlohmann::json& q, const char* key, float& out, std::string& error) {
    // An absent key keeps the default, which for the distance is unbounded. `out` is written only
    // once the value has passed.
    auto it = q.find(key);
    if (it == q.end()) return true;
    float v = 0.0f;
    if (!jsonToFloat(*it, v) || v < 0.0f) {
        error = std::string("\"") + key + "\" must be a finite number, 0 or more";
        return false;
    }
    out = v;
    return true;
}

// The keys each query type needs; "distance", "mask" and "triggers" are optional.
const std::map<std::string, std::vector<std::string>>& requiredKeys() {
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"raycastAll", {"origin", "direction"}},
        {"raycast", {"origin", "direction"}},
        {"sphereCastAll", {"origin", "radius", "direction"}},
        {"capsuleCastAll", {"p1", "p2", "radius", "direction"}},
        {"capsuleCast", {"p1", "p2", "radius", "direction"}},
        {"checkCapsule", {"p1", "p2", "radius"}},
        {"overlapSphere", {"origin", "radius"}},
    };
    return keys;
}

bool checkKeys(const nlohmann::json& q, const std::string& type, std::string& error) {
    static const std::set<std::string> known = {"type",      "origin",   "p1",   "p2",      "radius",
                                                "direction", "distance", "mask", "triggers"};
    // Refusing unknown keys catches misspellings: with "maks" let through, the query would run
    // against all layers. A known key that the type does not use is accepted.
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!known.count(it.key())) {
            error = "unknown query key \"" + it.key() + "\"";
            return false;
        }
    }
    // The table of needed keys doubles as the list of valid types. A sphereCastAll with only an
    // origin and a direction fails with: sphereCastAll needs "radius".
    auto needed = requiredKeys().find(type);
    if (needed == requiredKeys().end()) {
        error = "unknown query type '" + type + "'";
        return false;
    }
    for (const std::string& key : needed->second) {
        if (!q.contains(key)) {
            error = type + " needs \"" + key + "\"";
            return false;
        }
    }
    return true;
}

using OrderedJson = nlohmann::ordered_json;

// Shortest round-trip text of a float; adding +0 turns -0 into 0 so that printed
// normals read the same whichever side a zero came from.
double number(float value) { return traceNumber(value + 0.0f); }

OrderedJson vec(Vec3 v) { return {number(v.x), number(v.y), number(v.z)}; }

// Keys in the documented order: point, normal, distance, collider.
OrderedJson hitsJson(const std::vector<RaycastHit>& hits) {
    // Made an array at once so that no hits print as [] and not as null. A hit's collider is
    // dereferenced for its path, so it must be set.
    OrderedJson out = OrderedJson::array();
    for (const auto& h : hits)
        out.push_back({{"point", vec(h.point)},
                       {"normal", vec(h.normal)},
                       {"distance", number(h.distance)},
                       {"collider", h.collider->gameObject().path()}});
    return out;
}

}  // namespace

// Defined here because the header only declares PhysicsWorld, and kInfinity needs the full class.
PhysicsQuery::PhysicsQuery() : distance(PhysicsWorld::kInfinity) {}

// `out` is filled field by field, so after a false return it may be half read. Keys not given keep
// what `out` held; pass a fresh PhysicsQuery to get the defaults.
bool parsePhysicsQuery(std::string_view text, const ProjectSettings& project, PhysicsQuery& out, std::string& error) {
    nlohmann::json q;
    std::string path;
    if (!parseJsonText(text, q, path, error, {.allowComments = false})) {
        error = "--query is not valid JSON: " + (path.empty() ? "" : path + ": ") + error;
        return false;
    }
    auto type = q.is_object() ? q.find("type") : q.end();
    // The order of the tests matters: `type` may be dereferenced only once it is known not to be
    // the end.
    if (!q.is_object() || type == q.end() || !type->is_string()) {
        error = "--query needs an object with a \"type\"";
        return false;
    }
    out.type = type->get<std::string>();
    if (!checkKeys(q, out.type, error)) return false;
    if (!readVec(q, "origin", out.origin, error) || !readVec(q, "p1", out.p1, error) ||
        !readVec(q, "p2", out.p2, error) || !readVec(q, "direction", out.direction, error) ||
        !readLength(q, "radius", out.radius, error) || !readLength(q, "distance", out.distance, error))
        return false;
    if (auto m = q.find("mask"); m != q.end() && !readLayerMaskJson(*m, project, out.mask, error)) {
        error = "\"mask\": " + error;
        return false;
    }
    // Compared as JSON values, so a number or null matches none of the names and gets the error.
    if (auto t = q.find("triggers"); t != q.end()) {
        if (*t == "global") out.triggers = TriggerRule::UseGlobal;
        else if (*t == "ignore") out.triggers = TriggerRule::Ignore;
        else if (*t == "collide") out.triggers = TriggerRule::Collide;
        else {
            error = "\"triggers\" must be \"global\", \"ignore\" or \"collide\"";
            return false;
        }
    }
    return true;
}

std::string runPhysicsQuery(PhysicsWorld& physics, const PhysicsQuery& q) {
    OrderedJson result;
    if (q.type == "raycastAll") {
        result = hitsJson(physics.raycastAll(q.origin, q.direction, q.distance, q.mask, q.triggers));
    } else if (q.type == "raycast") {
        // The single hit is wrapped in a list, so that raycast prints the same shape as
        // raycastAll: [] or one entry.
        RaycastHit hit;
        std::vector<RaycastHit> hits;
        if (physics.raycast(q.origin, q.direction, hit, q.distance, q.mask, q.triggers)) hits.push_back(hit);
        result = hitsJson(hits);
    } else if (q.type == "sphereCastAll") {
        result = hitsJson(physics.sphereCastAll(q.origin, q.radius, q.direction, q.distance, q.mask, q.triggers));
    } else if (q.type == "capsuleCastAll") {
        result = hitsJson(physics.capsuleCastAll(q.p1, q.p2, q.radius, q.direction, q.distance, q.mask, q.triggers));
    } else if (q.type == "capsuleCast") {
        result = physics.capsuleCast(q.p1, q.p2, q.radius, q.direction, q.distance, q.mask, q.triggers);
    } else if (q.type == "checkCapsule") {
        result = physics.checkCapsule(q.p1, q.p2, q.radius, q.mask, q.triggers);
    } else {
        // Taken for whatever type is not named above, which after parsing can only be
        // overlapSphere.
        result = OrderedJson::array();
        for (Collider* c : physics.overlapSphere(q.origin, q.radius, q.mask, q.triggers))
            result.push_back({{"collider", c->gameObject().path()}});
    }
    return result.dump();
}

}  // namespace qm
