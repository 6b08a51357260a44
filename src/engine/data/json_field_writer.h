#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/field_visitor.h"

namespace qm {

struct ProjectSettings;

// Writes declared fields into JSON in the data-file format. Handles are written either
// as indexes into a side table (for copying) or as scene paths (for saving and display).
class JsonFieldWriter final : public FieldVisitor {
public:
    // With a table, a handle becomes {"$ref": index} and the handle is appended to it.
    explicit JsonFieldWriter(const ProjectSettings* project = nullptr, std::vector<RefBase>* refTable = nullptr);
    nlohmann::json& result() { return root_; }

protected:
    void onBool(const char* name, bool& v, const char*) override { slot(name) = v; }
    void onInt(const char* name, int& v, const char*) override { slot(name) = v; }
    void onFloat(const char* name, float& v, const char*) override { slot(name) = v; }
    void onString(const char* name, std::string& v, const char*) override { slot(name) = v; }
    void onVec2(const char* name, Vec2& v, const char*) override { slot(name) = {v.x, v.y}; }
    void onVec3(const char* name, Vec3& v, const char*) override { slot(name) = {v.x, v.y, v.z}; }
    void onQuat(const char* name, Quat& v, const char*) override { slot(name) = {v.x, v.y, v.z, v.w}; }
    void onColor(const char* name, Color& v, const char*) override { slot(name) = {v.r, v.g, v.b, v.a}; }
    void onRect(const char* name, Rect& v, const char*) override { slot(name) = {v.x, v.y, v.width, v.height}; }
    void onLayerMask(const char* name, LayerMask& v, const char*) override { slot(name) = v.value; }
    void onCurve(const char* name, AnimationCurve& v, const char*) override;
    void onGradient(const char* name, Gradient& v, const char*) override;
    void onEnum(const char* name, int& v, const EnumInfo& info, const char*) override;
    void onRef(const char* name, RefBase& v, const RefTypeInfo& info, const char*) override;
    void onRecord(const char* name, RecordAccess& record, const char*) override;
    void onArray(const char* name, ArrayAccess& array, const char*) override;

private:
    nlohmann::json& slot(const char* name);

    const ProjectSettings* project_;
    std::vector<RefBase>* refTable_;
    nlohmann::json root_ = nlohmann::json::object();
    std::vector<nlohmann::json*> stack_;
};

// Converts curves and gradients to their data-file JSON and back.
nlohmann::json curveToJson(const AnimationCurve& curve);
nlohmann::json gradientToJson(const Gradient& gradient);

}  // namespace qm
