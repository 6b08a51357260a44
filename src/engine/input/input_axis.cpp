/*
 * Converts input axes and bindings to JSON and back, checking strictly on the way in. Reading runs
 * from a list down to one binding: readInputAxes hands an entry to readAxis, which hands its
 * bindings to InputBinding::fromJson. The lower levels stop at their first fault and return a
 * message; readInputAxes records it under its JSON path, skips the entry and goes on.
 * readInputBindings reads a bare binding list and gives up at the first bad one. Writing leaves
 * out optional fields at their defaults, which reading fills in again.
 */
#include "engine/input/input_axis.h"

#include <set>
#include <nlohmann/json.hpp>

#include "engine/data/data_problems.h"
#include "engine/data/json_numbers.h"

namespace qm {

namespace {

// Shared by toJson and fromJson, so the field written for a kind is the one looked up when reading
// it back.
const char* kindKey(BindingKind kind) {
    switch (kind) {
        case BindingKind::Key: return "key";
        case BindingKind::GamepadButton: return "button";
        case BindingKind::GamepadStick: return "stick";
    }
    return "key";
}

// Leaves out alone on failure. The message names only the field; the callers add which axis or
// binding it belongs to.
bool readName(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
    // find, not [], on a const document: a missing key must read as missing.
    auto v = j.find(key);
    if (v == j.end() || !v->is_string() || v->get<std::string>().empty()) {
        error = std::string("\"") + key + "\" must be a non-empty name";
        return false;
    }
    out = v->get<std::string>();
    return true;
}

}  // namespace

nlohmann::json InputBinding::toJson() const {
    nlohmann::json j;
    j[kindKey(kind)] = positive;
    if (!negative.empty()) j["negative"] = negative;
    if (invert) j["invert"] = true;
    return j;
}

// Builds the result in a local and moves it to out as the last step, so a failed read leaves out
// as it was.
bool InputBinding::fromJson(const nlohmann::json& j, InputBinding& out, std::string& error) {
    if (!j.is_object()) {
        error = "a binding must be an object with \"key\", \"button\" or \"stick\"";
        return false;
    }
    static const std::set<std::string> known{"key", "button", "stick", "negative", "invert"};
    for (const auto& [k, v] : j.items())
        if (!known.count(k)) {
            error = "unknown binding field \"" + k + "\"";
            return false;
        }
    // Counts the kind fields present: {"key": "a", "button": "b"} gives 2 and {"negative": "a"}
    // gives 0, and both are refused. The kind choice below relies on this, since its last branch
    // takes stick without looking.
    int kinds = int(j.contains("key")) + int(j.contains("button")) + int(j.contains("stick"));
    if (kinds != 1) {
        error = "a binding needs exactly one of \"key\", \"button\" or \"stick\"";
        return false;
    }
    InputBinding b;
    b.kind = j.contains("key") ? BindingKind::Key : j.contains("button") ? BindingKind::GamepadButton : BindingKind::GamepadStick;
    if (!readName(j, kindKey(b.kind), b.positive, error)) return false;
    if (j.contains("negative")) {
        if (b.kind == BindingKind::GamepadStick) {
            error = "a stick binding has no \"negative\" side";
            return false;
        }
        if (!readName(j, "negative", b.negative, error)) return false;
    }
    if (auto invert = j.find("invert"); invert != j.end()) {
        if (!invert->is_boolean()) {
            error = "\"invert\" must be true or false";
            return false;
        }
        b.invert = invert->get<bool>();
    }
    out = std::move(b);
    return true;
}

nlohmann::json InputAxis::bindingsToJson(const std::vector<InputBinding>& bindings) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& b : bindings) list.push_back(b.toJson());
    return list;
}

nlohmann::json InputAxis::toJson() const {
    nlohmann::json j;
    j["name"] = name;
    // Exact comparison is enough: an axis that never set the field holds this very constant, and
    // readAxis leaves it in place when the field is missing.
    if (deadZone != kDefaultDeadZone) j["deadZone"] = deadZone;
    j["bindings"] = bindingsToJson(bindings);
    return j;
}

// When a binding fails, out holds those before it, so a caller that wants all or nothing must pass
// a scratch vector, as InputMap::restoreBindings does.
bool readInputBindings(const nlohmann::json& list, std::vector<InputBinding>& out, std::string& error) {
    if (!list.is_array()) {
        error = "\"bindings\" must be an array";
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        InputBinding b;
        std::string why;
        if (!InputBinding::fromJson(list[i], b, why)) {
            error = "binding " + std::to_string(i) + ": " + why;
            return false;
        }
        out.push_back(std::move(b));
    }
    return true;
}

namespace {

// path comes in pointing at the axis and is extended only on failure, for example from
// /inputAxes/2 to /inputAxes/2/bindings/0. On success it is unchanged, and readInputAxes builds
// further paths on it.
bool readAxis(const nlohmann::json& j, InputAxis& axis, std::string& path, std::string& error) {
    if (!j.is_object()) {
        error = "an axis must be an object with \"name\" and \"bindings\"";
        return false;
    }
    if (!readName(j, "name", axis.name, error)) {
        path += "/name";
        return false;
    }
    if (auto dz = j.find("deadZone"); dz != j.end()) {
        float value = -1.0f;
        // 1 itself is refused because InputMap::bindingValue divides by 1 - deadZone.
        if (!jsonToFloat(*dz, value) || value < 0.0f || value >= 1.0f) {
            path += "/deadZone";
            error = "\"deadZone\" must be a number from 0 up to (not including) 1";
            return false;
        }
        axis.deadZone = value;
    }
    auto bindings = j.find("bindings");
    if (bindings == j.end() || !bindings->is_array()) {
        path += "/bindings";
        error = "expected an array of bindings";
        return false;
    }
    const auto& list = *bindings;
    for (std::size_t i = 0; i < list.size(); ++i) {
        InputBinding b;
        if (!InputBinding::fromJson(list[i], b, error)) {
            path += "/bindings/" + std::to_string(i);
            return false;
        }
        axis.bindings.push_back(std::move(b));
    }
    return true;
}

}  // namespace

bool readInputAxes(const nlohmann::json& list, std::vector<InputAxis>& out, DataProblems& problems,
                   const std::string& file, const std::string& basePath) {
    out.clear();
    if (!list.is_array()) {
        problems.add(file, basePath, "expected an array");
        return false;
    }
    bool clean = true;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        InputAxis axis;
        std::string path = basePath + "/" + std::to_string(i);
        std::string error;
        if (!readAxis(list[i], axis, path, error)) {
            problems.add(file, path, error);
            clean = false;
            continue;
        }
        // An unknown field is reported; the axis itself is fine and kept.
        static const std::set<std::string> known{"name", "deadZone", "bindings"};
        for (const auto& [key, value] : list[i].items())
            if (!known.count(key)) {
                problems.add(file, path + "/" + key, "unknown axis field");
                clean = false;
            }
        // The first axis of a name wins. Only entries that readAxis accepted reach seen, so a
        // broken entry does not block a later good one of the same name.
        if (!seen.insert(axis.name).second) {
            problems.add(file, path + "/name", "duplicate axis name \"" + axis.name + "\"");
            clean = false;
            continue;
        }
        out.push_back(std::move(axis));
    }
    return clean;
}

}  // namespace qm
