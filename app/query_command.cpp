// quillmoth query: one physics query against a scene, hits printed as JSON.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/data/json_field_reader.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/world_factory.h"

namespace {

struct QueryArgs {
    std::string type;
    qm::Vec3 origin, p1, p2, direction;
    float radius = 0.0f;
    float distance = qm::PhysicsWorld::kInfinity;
    qm::LayerMask mask = qm::LayerMask::all();
    qm::TriggerRule triggers = qm::TriggerRule::UseGlobal;
};

bool readVec(const nlohmann::json& q, const char* key, qm::Vec3& out, std::string& error) {
    auto it = q.find(key);
    if (it == q.end()) return true;
    if (!it->is_array() || it->size() < 2 || it->size() > 3) {
        error = std::string("\"") + key + "\" must be [x, y] or [x, y, z]";
        return false;
    }
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number() || !std::isfinite((*it)[i].get<float>())) {
            error = std::string("\"") + key + "\" must hold finite numbers";
            return false;
        }
        v[i] = (*it)[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool readFloat(const nlohmann::json& q, const char* key, float& out, std::string& error) {
    auto it = q.find(key);
    if (it == q.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<float>())) {
        error = std::string("\"") + key + "\" must be a finite number";
        return false;
    }
    out = it->get<float>();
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
    static const std::set<std::string> known = {"type",   "origin",   "p1",   "p2",      "radius",
                                                "direction", "distance", "mask", "triggers"};
    for (const auto& [key, value] : q.items()) {
        if (!known.count(key)) {
            error = "unknown query key \"" + key + "\"";
            return false;
        }
    }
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

bool parseQuery(const std::string& text, const qm::ProjectSettings& project, QueryArgs& out, std::string& error) {
    nlohmann::json q;
    try {
        q = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("--query is not valid JSON: ") + e.what();
        return false;
    }
    if (!q.is_object() || !q.contains("type") || !q["type"].is_string()) {
        error = "--query needs an object with a \"type\"";
        return false;
    }
    out.type = q["type"].get<std::string>();
    if (!checkKeys(q, out.type, error)) return false;
    if (!readVec(q, "origin", out.origin, error) || !readVec(q, "p1", out.p1, error) ||
        !readVec(q, "p2", out.p2, error) || !readVec(q, "direction", out.direction, error) ||
        !readFloat(q, "radius", out.radius, error) || !readFloat(q, "distance", out.distance, error))
        return false;
    if (auto m = q.find("mask"); m != q.end() && !qm::readLayerMaskJson(*m, project, out.mask, error)) {
        error = "\"mask\": " + error;
        return false;
    }
    if (auto t = q.find("triggers"); t != q.end()) {
        if (*t == "global") out.triggers = qm::TriggerRule::UseGlobal;
        else if (*t == "ignore") out.triggers = qm::TriggerRule::Ignore;
        else if (*t == "collide") out.triggers = qm::TriggerRule::Collide;
        else {
            error = "\"triggers\" must be \"global\", \"ignore\" or \"collide\"";
            return false;
        }
    }
    return true;
}

using OrderedJson = nlohmann::ordered_json;

// Shortest round-trip text of a float; adding +0 turns -0 into 0 so that printed
// normals read the same whichever side a zero came from.
double number(float value) { return qm::traceNumber(value + 0.0f); }

OrderedJson vec(qm::Vec3 v) { return {number(v.x), number(v.y), number(v.z)}; }

// Keys in the documented order: point, normal, distance, collider.
OrderedJson hitsJson(const std::vector<qm::RaycastHit>& hits) {
    OrderedJson out = OrderedJson::array();
    for (const auto& h : hits)
        out.push_back({{"point", vec(h.point)},
                       {"normal", vec(h.normal)},
                       {"distance", number(h.distance)},
                       {"collider", h.collider->gameObject().path()}});
    return out;
}

}  // namespace

int runQueryCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    std::string scene, queryText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scene" && i + 1 < args.size()) scene = args[++i];
        else if (args[i] == "--query" && i + 1 < args.size()) queryText = args[++i];
        else return failCommand("query: unknown or incomplete option '" + args[i] + "'");
    }
    if (scene.empty() || queryText.empty()) return failCommand("query needs --scene PATH --query JSON");

    qm::Log::setEchoToStderr(false);
    qm::WorldSetup setup;
    setup.contentDir = qm::defaultContentDir();
    std::string message;
    auto runtime = qm::createRuntime(setup, hooks, message);
    if (!runtime) return failCommand(message);
    qm::World& world = runtime->world();
    QueryArgs q;
    if (!parseQuery(queryText, world.project(), q, message)) return failCommand(message);
    bool loaded = world.scenes().loadSceneNow(scene);
    const qm::DataProblems& problems = world.scenes().lastProblems();
    if (!loaded || !problems.empty()) {
        message = "cannot load scene '" + scene + "'";
        if (!problems.empty()) message += ": " + problems.all().front().text();
        return failCommand(message);
    }

    qm::PhysicsWorld& physics = qm::PhysicsWorld::of(world);
    OrderedJson result;
    if (q.type == "raycastAll") {
        result = hitsJson(physics.raycastAll(q.origin, q.direction, q.distance, q.mask, q.triggers));
    } else if (q.type == "raycast") {
        qm::RaycastHit hit;
        std::vector<qm::RaycastHit> hits;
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
        result = OrderedJson::array();
        for (qm::Collider* c : physics.overlapSphere(q.origin, q.radius, q.mask, q.triggers))
            result.push_back({{"collider", c->gameObject().path()}});
    }
    std::cout << result.dump() << '\n';
    return 0;
}
