/*
 * Converts JSON numbers in checked steps: the float reader builds on the double one, the int
 * reader on the 64-bit one and the array reader on the float one. A function that returns false
 * leaves its output unchanged.
 */
#include "engine/data/json_numbers.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace qm {

bool jsonToDouble(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool jsonToFloat(const nlohmann::json& j, float& out) {
    double d = 0.0;
    if (!jsonToDouble(j, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool jsonToInt64(const nlohmann::json& j, std::int64_t& out) {
    // Tested first because is_number_integer() also holds for unsigned values; 9223372036854775808
    // is one past the signed limit and would turn negative in the cast.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
        return true;
    }
    double d = 0.0;
    // 2^63 itself is out of range; every double below it in magnitude converts exactly.
    if (!jsonToDouble(j, d) || std::floor(d) != d || std::fabs(d) >= 9223372036854775808.0) return false;
    out = static_cast<std::int64_t>(d);
    return true;
}

bool jsonToInt(const nlohmann::json& j, int& out) {
    std::int64_t v = 0;
    if (!jsonToInt64(j, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

bool jsonToFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    // Values are collected here first, so [1, "a"] fails without having written out[0].
    float values[16];
    // The buffer sets its own limit, whatever maxCount allows.
    if (j.size() > 16) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!jsonToFloat(j[i], values[i])) return false;
    for (std::size_t i = 0; i < j.size(); ++i) out[i] = values[i];
    return true;
}

}  // namespace qm
