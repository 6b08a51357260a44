/*
 * Fills declared fields from parsed JSON. A stack of frames tracks the JSON node being read, its
 * path and the names already looked up; each handler asks lookup() for its value, converts it and
 * stores it, or records a problem under that path and lets the walk go on. Records and list
 * elements push a frame for the time of their visit. A name missing from the data leaves its field
 * as it was. Unknown keys can be told only after the fields are visited, since they are the ones
 * no lookup asked for.
 */
#include "engine/data/json_field_reader.h"

#include <nlohmann/json.hpp>

#include "engine/data/json_numbers.h"
#include "engine/data/project_settings.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"

namespace qm {

namespace {

// Three spellings, "Clamp", "Once" and "ClampForever", give the same mode. Any other text, or a
// value that is not a string, returns false and leaves `out` alone.
bool parseWrap(const nlohmann::json& j, CurveWrapMode& out) {
    if (!j.is_string()) return false;
    std::string s = j.get<std::string>();
    if (s == "Clamp" || s == "Once" || s == "ClampForever") out = CurveWrapMode::Clamp;
    else if (s == "Loop") out = CurveWrapMode::Loop;
    else if (s == "PingPong") out = CurveWrapMode::PingPong;
    else return false;
    return true;
}

bool number(const nlohmann::json& j, float& out) { return jsonToFloat(j, out); }

// The message for a value that should have been a number.
const char* numberProblem(const nlohmann::json& j, const char* expected) {
    // Called once a conversion has failed: a JSON number gets the range message, while a value of
    // another type gets the caller's `expected` text.
    return j.is_number() ? "number out of range" : expected;
}

}  // namespace

// Takes either a bare list of keys or an object with "keys" and optional wrap modes; a bare list
// keeps the wrap modes a new AnimationCurve starts with. The curve is built in a local and
// assigned at the end, so a failure at a late key leaves `out` unchanged.
bool readCurveJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    AnimationCurve curve;
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) {
            error = "expected a curve {\"keys\": [...]}";
            return false;
        }
        keys = &*it;
        // A missing wrap mode is fine and keeps the default; one that is present but not
        // understood fails the whole curve.
        if (auto w = j.find("preWrapMode"); w != j.end() && !parseWrap(*w, curve.preWrapMode)) {
            error = "preWrapMode: expected Clamp, Loop or PingPong";
            return false;
        }
        if (auto w = j.find("postWrapMode"); w != j.end() && !parseWrap(*w, curve.postWrapMode)) {
            error = "postWrapMode: expected Clamp, Loop or PingPong";
            return false;
        }
    }
    if (!keys->is_array()) {
        error = "expected a list of curve keys";
        return false;
    }
    for (const auto& k : *keys) {
        Keyframe key;
        // The short form needs time and value; the tangents may be left off and are then 0. [0.5,
        // 2] gives time 0.5, value 2 and both tangents 0.
        if (k.is_array() && k.size() >= 2 && k.size() <= 4) {
            float v[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < k.size(); ++i)
                if (!number(k[i], v[i])) {
                    error = "curve key: expected numbers [time, value, inTangent, outTangent]";
                    return false;
                }
            key = {v[0], v[1], v[2], v[3]};
        } else if (k.is_object()) {
            // A missing member counts as success and keeps the Keyframe default, so only a member
            // that is present and not a usable number fails the key.
            auto get = [&](const char* n, float& dst) {
                auto it = k.find(n);
                return it == k.end() || number(*it, dst);
            };
            if (!get("time", key.time) || !get("value", key.value) || !get("inTangent", key.inTangent) ||
                !get("outTangent", key.outTangent)) {
                error = "curve key: expected numbers for time, value, inTangent, outTangent";
                return false;
            }
        } else {
            error = "curve key: expected [time, value, inTangent, outTangent]";
            return false;
        }
        curve.addKey(key);
    }
    out = curve;
    return true;
}

// Works on a local copy like readCurveJson, so `out` changes only when the whole gradient is good.
// Both key lists and the mode are optional, and those left out keep the defaults of a new
// Gradient.
bool readGradientJson(const nlohmann::json& j, Gradient& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}";
        return false;
    }
    Gradient g;
    if (auto it = j.find("colorKeys"); it != j.end()) {
        if (!it->is_array()) {
            error = "colorKeys: expected a list";
            return false;
        }
        // The data's keys replace the default ones instead of adding to them; an empty list
        // therefore leaves no colour keys.
        g.colorKeys.clear();
        for (const auto& k : *it) {
            GradientColorKey key;
            auto c = k.is_object() ? k.find("color") : k.end();
            // The order of these tests matters: the iterator `c` may be dereferenced only once `k`
            // is known to be an object that has a "color" member.
            if (!k.is_object() || c == k.end() || !c->is_array() || c->size() < 3 || c->size() > 4) {
                error = "colorKeys: expected {\"color\": [r, g, b], \"time\": t}";
                return false;
            }
            // Alpha is preset to 1, so [1, 0, 0] becomes the opaque colour {1, 0, 0, 1}.
            float v[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < c->size(); ++i)
                if (!number((*c)[i], v[i])) {
                    error = "colorKeys: colour channels must be numbers";
                    return false;
                }
            key.color = {v[0], v[1], v[2], v[3]};
            if (auto t = k.find("time"); t != k.end() && !number(*t, key.time)) {
                error = "colorKeys: time must be a number";
                return false;
            }
            g.colorKeys.push_back(key);
        }
    }
    if (auto it = j.find("alphaKeys"); it != j.end()) {
        if (!it->is_array()) {
            error = "alphaKeys: expected a list";
            return false;
        }
        g.alphaKeys.clear();
        for (const auto& k : *it) {
            GradientAlphaKey key;
            if (!k.is_object()) {
                error = "alphaKeys: expected {\"alpha\": a, \"time\": t}";
                return false;
            }
            if (auto a = k.find("alpha"); a != k.end() && !number(*a, key.alpha)) {
                error = "alphaKeys: alpha must be a number";
                return false;
            }
            if (auto t = k.find("time"); t != k.end() && !number(*t, key.time)) {
                error = "alphaKeys: time must be a number";
                return false;
            }
            g.alphaKeys.push_back(key);
        }
    }
    if (auto it = j.find("mode"); it != j.end()) {
        // Comparing JSON with text is false for a value that is not a string, so a number here
        // ends in the error branch without a type check of its own.
        if (*it == "Blend") g.mode = GradientMode::Blend;
        else if (*it == "Fixed") g.mode = GradientMode::Fixed;
        else {
            error = "mode: expected Blend or Fixed";
            return false;
        }
    }
    out = g;
    return true;
}

// Accepts a layer by number, 0 to 31, or by a name that the project settings know. `out` is
// written only on success.
bool readLayerJson(const nlohmann::json& j, const ProjectSettings& project, int& out, std::string& error) {
    if (j.is_number()) {
        int n = -1;
        if (!jsonToInt(j, n) || n < 0 || n > 31) {
            error = "layer number out of range 0..31";
            return false;
        }
        out = n;
        return true;
    }
    if (j.is_string()) {
        int n = project.layerFromName(j.get<std::string>());
        // A negative result stands for a name the project does not have.
        if (n < 0) {
            error = "unknown layer '" + j.get<std::string>() + "'";
            return false;
        }
        out = n;
        return true;
    }
    error = "expected a layer number or name";
    return false;
}

// Accepts a whole number as raw bits, the word "all", or a list mixing layer names and numbers. A
// single layer still has to be written as a list, since "all" is the only plain string taken.
bool readLayerMaskJson(const nlohmann::json& j, const ProjectSettings& project, LayerMask& out, std::string& error) {
    if (j.is_number_integer()) {
        std::int64_t v = 0;
        // The range runs from the lowest signed to the highest unsigned 32-bit value, so a mask
        // may be written either way: -1 and 4294967295 both convert to the bits 0xFFFFFFFF.
        if (!jsonToInt64(j, v) || v < -2147483648LL || v > 4294967295LL) {
            error = "layer mask out of range";
            return false;
        }
        out = LayerMask(static_cast<std::uint32_t>(v));
        return true;
    }
    if (j.is_string() && j.get<std::string>() == "all") {
        out = LayerMask::all();
        return true;
    }
    if (j.is_array()) {
        LayerMask m;
        for (const auto& e : j) {
            int layer = 0;
            // One bad entry rejects the whole list; `error` already holds the reason from
            // readLayerJson, and `out` is untouched because the mask grows in a local.
            if (!readLayerJson(e, project, layer, error)) return false;
            m = m.with(layer);
        }
        out = m;
        return true;
    }
    error = "expected a layer mask (a number or a list of layer names and numbers)";
    return false;
}

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string file, std::string path,
                                 DataProblems& problems, const ProjectSettings& project, RefResolver resolver)
    : file_(std::move(file)), problems_(problems), project_(project), resolver_(std::move(resolver)) {
    // The root frame stays at the bottom for the reader's whole life, as each later push is paired
    // with a pop. It holds a pointer to `object`, so that JSON must outlive the reader.
    stack_.push_back({&object, std::move(path), {}});
}

void JsonFieldReader::problem(const std::string& path, const std::string& message) {
    problems_.add(file_, path, message);
}

// Finds the value for a field in the innermost frame, or returns null when there is none. `path`
// is set in both cases. A null name means the frame's own node, which is how list elements are
// read.
const nlohmann::json* JsonFieldReader::lookup(const char* name, std::string& path) {
    Frame& top = stack_.back();
    if (!name) {
        path = top.path;
        return top.node;
    }
    path = top.path + "/" + name;
    if (!top.node->is_object()) return nullptr;
    auto it = top.node->find(name);
    if (it == top.node->end()) return nullptr;
    // Marked as used before the value is checked, so a known field with a bad value is reported
    // once and not again as unknown.
    top.used.insert(name);
    return &*it;
}

// Reports the keys that were neither looked up in this frame nor listed in `reserved`, the names
// the caller allows besides the fields.
void JsonFieldReader::reportUnknownIn(const Frame& frame, const std::set<std::string>& reserved) {
    if (!frame.node->is_object()) return;
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        if (frame.used.count(it.key()) || reserved.count(it.key())) continue;
        problem(frame.path + "/" + it.key(), "unknown field");
    }
}

void JsonFieldReader::reportUnknownKeys(const std::set<std::string>& reserved) {
    // Covers the root object only, because onRecord reports nested records as it leaves them. Call
    // it after the fields have been visited; before that, every key not reserved would count as
    // unknown.
    reportUnknownIn(stack_.front(), reserved);
}

void JsonFieldReader::onBool(const char* name, bool& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    int n = -1;
    if (j->is_boolean())
        v = j->get<bool>();
    else if (jsonToInt(*j, n) && (n == 0 || n == 1))
        v = n == 1;
    else
        problem(path, "expected true or false");
}

void JsonFieldReader::onInt(const char* name, int& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    if (!jsonToInt(*j, v)) problem(path, numberProblem(*j, "expected an integer"));
}

// Both ends of the range are allowed. Unlike the base class version, which clamps, this rejects a
// value outside it: with a range of 0 to 100, 150 is reported and the field keeps its old value.
void JsonFieldReader::onIntInRange(const char* name, int& v, IntRange range, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    int read = 0;
    if (jsonToInt(*j, read) && read >= range.min && read <= range.max)
        v = read;
    else
        problem(path, "expected an integer from " + std::to_string(range.min) + " to " + std::to_string(range.max));
}

void JsonFieldReader::onFloat(const char* name, float& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    if (!jsonToFloat(*j, v)) problem(path, numberProblem(*j, "expected a number"));
}

void JsonFieldReader::onString(const char* name, std::string& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        problem(path, "expected a string");
}

bool JsonFieldReader::readFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    return jsonToFloats(j, out, minCount, maxCount);
}

void JsonFieldReader::onVec2(const char* name, Vec2& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    float f[2];
    if (readFloats(*j, f, 2, 2))
        v = {f[0], f[1]};
    else
        problem(path, "expected [x, y]");
}

void JsonFieldReader::onVec3(const char* name, Vec3& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    // Two numbers are enough, with z preset to 0: [3, 4] gives (3, 4, 0).
    float f[3] = {0, 0, 0};
    if (readFloats(*j, f, 2, 3))
        v = {f[0], f[1], f[2]};
    else
        problem(path, "expected [x, y, z]");
}

void JsonFieldReader::onQuat(const char* name, Quat& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    float f[4];
    if (readFloats(*j, f, 4, 4))
        v = Quat{f[0], f[1], f[2], f[3]}.normalized();
    else
        problem(path, "expected [x, y, z, w]");
}

void JsonFieldReader::onColor(const char* name, Color& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    // As in gradients, a colour given with three channels is opaque.
    float f[4] = {0, 0, 0, 1};
    if (readFloats(*j, f, 3, 4))
        v = {f[0], f[1], f[2], f[3]};
    else
        problem(path, "expected [r, g, b, a]");
}

void JsonFieldReader::onRect(const char* name, Rect& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    float f[4];
    if (readFloats(*j, f, 4, 4))
        v = {f[0], f[1], f[2], f[3]};
    else
        problem(path, "expected [x, y, width, height]");
}

void JsonFieldReader::onLayerMask(const char* name, LayerMask& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    std::string error;
    if (!readLayerMaskJson(*j, project_, v, error)) problem(path, error);
}

void JsonFieldReader::onCurve(const char* name, AnimationCurve& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    std::string error;
    if (!readCurveJson(*j, v, error)) problem(path, error);
}

void JsonFieldReader::onGradient(const char* name, Gradient& v, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    std::string error;
    if (!readGradientJson(*j, v, error)) problem(path, error);
}

// Tries the value as a number first and then as one of the names in `info`. When neither fits, the
// message lists the names, so the data can be corrected from the log alone.
void JsonFieldReader::onEnum(const char* name, int& v, const EnumInfo& info, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    if (jsonToInt(*j, v)) return;
    if (j->is_string() && info.valueOf(j->get<std::string>(), v)) return;
    std::string names;
    for (const auto& [n, val] : info.values) names += (names.empty() ? "" : ", ") + std::string(n);
    problem(path, std::string("expected one of ") + info.typeName + " (" + names + ") or its number");
}

void JsonFieldReader::onRef(const char* name, RefBase& v, const RefTypeInfo& info, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    // An explicit null clears the reference, whereas a missing name leaves it as it was. This
    // comes before the resolver check, so null works in a reader that has no resolver.
    if (j->is_null()) {
        v.reset();
        return;
    }
    std::string error;
    if (!resolver_) {
        problem(path, "references cannot be resolved here");
        return;
    }
    if (!resolver_(*j, info, v, error)) problem(path, error);
}

void JsonFieldReader::onRecord(const char* name, RecordAccess& record, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    if (!j->is_object()) {
        problem(path, "expected an object");
        return;
    }
    // The record gets its own frame, so its fields are looked up in its own object and its used
    // names stay apart from those of the parent.
    stack_.push_back({j, path, {}});
    record.visit(*this);
    // The frame is moved out before the pop because the unknown key report still needs its used
    // names and path.
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    reportUnknownIn(frame, {});
}

void JsonFieldReader::onArray(const char* name, ArrayAccess& array, const char*) {
    std::string path;
    const nlohmann::json* j = lookup(name, path);
    if (!j) return;
    if (!j->is_array()) {
        problem(path, "expected a list");
        return;
    }
    // The list takes the length of the data before elements are visited: a default of three
    // entries shrinks to one for a list of one, and [] empties it.
    array.resize(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        // Each element is its own frame, which the null name passed by visitElement resolves to.
        // The index goes into the path, so a bad third element is reported under "/2" and the rest
        // are still read. An element that is a record pushes a further frame in onRecord, which
        // also reports its unknown keys.
        stack_.push_back({&(*j)[i], path + "/" + std::to_string(i), {}});
        array.visitElement(i, *this);
        stack_.pop_back();
    }
}

}  // namespace qm
