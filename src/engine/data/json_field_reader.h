#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/data_problems.h"
#include "engine/data/field_visitor.h"

namespace qm {

struct ProjectSettings;

// Reads declared fields from a JSON object in the data-file format. Fields missing from
// the JSON keep their values; wrong types and unknown keys are reported with the file and
// the JSON path, and the bad value is skipped.
class JsonFieldReader final : public FieldVisitor {
public:
    // Turns a handle value (e.g. {"ref": "Player/Sprite"}) into an object; on failure
    // returns false and sets `error`.
    using RefResolver =
        std::function<bool(const nlohmann::json& value, const RefTypeInfo& info, RefBase& out, std::string& error)>;

    JsonFieldReader(const nlohmann::json& object, std::string file, std::string path, DataProblems& problems,
                    const ProjectSettings& project, RefResolver resolver);

    // Reports keys of the top object that no field consumed (`reserved` keys excepted).
    void reportUnknownKeys(const std::set<std::string>& reserved);

protected:
    void onBool(const char* name, bool& v, const char*) override;
    void onInt(const char* name, int& v, const char*) override;
    void onIntInRange(const char* name, int& v, IntRange range, const char*) override;
    void onFloat(const char* name, float& v, const char*) override;
    void onString(const char* name, std::string& v, const char*) override;
    void onVec2(const char* name, Vec2& v, const char*) override;
    void onVec3(const char* name, Vec3& v, const char*) override;
    void onQuat(const char* name, Quat& v, const char*) override;
    void onColor(const char* name, Color& v, const char*) override;
    void onRect(const char* name, Rect& v, const char*) override;
    void onLayerMask(const char* name, LayerMask& v, const char*) override;
    void onCurve(const char* name, AnimationCurve& v, const char*) override;
    void onGradient(const char* name, Gradient& v, const char*) override;
    void onEnum(const char* name, int& v, const EnumInfo& info, const char*) override;
    void onRef(const char* name, RefBase& v, const RefTypeInfo& info, const char*) override;
    void onRecord(const char* name, RecordAccess& record, const char*) override;
    void onArray(const char* name, ArrayAccess& array, const char*) override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::string path;
        std::set<std::string> used;
    };
    // The JSON value for a field, or null when absent; `path` gets its JSON path.
    const nlohmann::json* lookup(const char* name, std::string& path);
    void problem(const std::string& path, const std::string& message);
    bool readFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount);
    void reportUnknownIn(const Frame& frame, const std::set<std::string>& reserved);

    std::string file_;
    DataProblems& problems_;
    const ProjectSettings& project_;
    RefResolver resolver_;
    std::vector<Frame> stack_;
};

// Parse helpers shared with the scene loader (they report like the reader does).
bool readCurveJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);
bool readGradientJson(const nlohmann::json& j, Gradient& out, std::string& error);
bool readLayerMaskJson(const nlohmann::json& j, const ProjectSettings& project, LayerMask& out, std::string& error);
bool readLayerJson(const nlohmann::json& j, const ProjectSettings& project, int& out, std::string& error);

}  // namespace qm
