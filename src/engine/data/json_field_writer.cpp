/*
 * Builds a JSON tree as fields are visited: each callback asks slot() for the place of its value
 * and writes it there. The stack holds pointers to the nodes being filled, with the root at the
 * bottom; records and array elements push their node, let their contents write into it and pop it
 * again. Pushes and pops must stay paired, or later fields land in the wrong node.
 */
#include "engine/data/json_field_writer.h"

#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"

namespace qm {

namespace {
const char* wrapName(CurveWrapMode m) {
    switch (m) {
        case CurveWrapMode::Loop: return "Loop";
        case CurveWrapMode::PingPong: return "PingPong";
        default: return "Clamp";
    }
}
}  // namespace

nlohmann::json curveToJson(const AnimationCurve& curve) {
    nlohmann::json keys = nlohmann::json::array();
    for (const Keyframe& k : curve.keys) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", keys}, {"preWrapMode", wrapName(curve.preWrapMode)}, {"postWrapMode", wrapName(curve.postWrapMode)}};
}

nlohmann::json gradientToJson(const Gradient& g) {
    nlohmann::json colors = nlohmann::json::array();
    for (const auto& k : g.colorKeys) colors.push_back({{"color", {k.color.r, k.color.g, k.color.b}}, {"time", k.time}});
    nlohmann::json alphas = nlohmann::json::array();
    for (const auto& k : g.alphaKeys) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
    return {{"colorKeys", colors}, {"alphaKeys", alphas}, {"mode", g.mode == GradientMode::Fixed ? "Fixed" : "Blend"}};
}

JsonFieldWriter::JsonFieldWriter(const ProjectSettings* project, std::vector<RefBase>* refTable)
    : project_(project), refTable_(refTable) {
    stack_.push_back(&root_);
}

// With a null name the node on top of the stack is itself the target, so an array element can
// replace the null that onArray put in its place.
nlohmann::json& JsonFieldWriter::slot(const char* name) {
    nlohmann::json& top = *stack_.back();
    return name ? top[name] : top;
}

void JsonFieldWriter::onCurve(const char* name, AnimationCurve& v, const char*) { slot(name) = curveToJson(v); }
void JsonFieldWriter::onGradient(const char* name, Gradient& v, const char*) { slot(name) = gradientToJson(v); }

void JsonFieldWriter::onEnum(const char* name, int& v, const EnumInfo& info, const char*) {
    const char* n = info.nameOf(v);
    // A value without a name is written as its number, so it is not lost.
    if (n)
        slot(name) = n;
    else
        slot(name) = v;
}

void JsonFieldWriter::onRef(const char* name, RefBase& v, const RefTypeInfo&, const char*) {
    nlohmann::json& s = slot(name);
    if (refTable_) {
        // The index is taken before the push, so it is the place the handle is about to get: 0 for
        // the first one.
        s = {{"$ref", refTable_->size()}};
        refTable_->push_back(v);
        return;
    }
    Object* o = v.object();
    if (!o) {
        s = nullptr;
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        s = {{"ref", go->path()}};
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        s = {{"ref", c->gameObject().path()}, {"component", c->typeName()}};
    }
}

void JsonFieldWriter::onRecord(const char* name, RecordAccess& record, const char*) {
    nlohmann::json& s = slot(name);
    // Set at once, so that a record without fields still becomes {} and not null.
    s = nlohmann::json::object();
    stack_.push_back(&s);
    record.visit(*this);
    stack_.pop_back();
}

void JsonFieldWriter::onArray(const char* name, ArrayAccess& array, const char*) {
    nlohmann::json& s = slot(name);
    s = nlohmann::json::array();
    // All places exist before the first element is visited, so the pointers pushed below are not
    // moved by growth of the array.
    for (std::size_t i = 0; i < array.size(); ++i) s.push_back(nullptr);
    for (std::size_t i = 0; i < array.size(); ++i) {
        stack_.push_back(&s[i]);
        array.visitElement(i, *this);
        stack_.pop_back();
    }
}

}  // namespace qm
