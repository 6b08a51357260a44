#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace qm {

// Number conversions for outside JSON that never overflow: a value the target type cannot
// hold (a double beyond the float range, 1e10 as an int) is refused, not cast.

// A finite number within the float range.
bool jsonToFloat(const nlohmann::json& j, float& out);
// A finite number within the double range (every parsed JSON number is).
bool jsonToDouble(const nlohmann::json& j, double& out);
// A whole number (3 or 3.0) within the int range.
bool jsonToInt(const nlohmann::json& j, int& out);
// A whole number within the 64-bit range.
bool jsonToInt64(const nlohmann::json& j, std::int64_t& out);
// A JSON array of `minCount` to `maxCount` floats, each accepted by jsonToFloat.
bool jsonToFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount);

}  // namespace qm
