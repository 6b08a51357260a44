/*
 * Each constructor here allocates a new shared const value, filled by copy or by move, for get()
 * to refer to.
 */
#include "engine/data/json_value.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace qm {

JsonValue::JsonValue() : value_(std::make_shared<const nlohmann::json>(nlohmann::json::array())) {}

JsonValue::JsonValue(const nlohmann::json& value) : value_(std::make_shared<const nlohmann::json>(value)) {}

JsonValue::JsonValue(nlohmann::json&& value) : value_(std::make_shared<const nlohmann::json>(std::move(value))) {}

}  // namespace qm
