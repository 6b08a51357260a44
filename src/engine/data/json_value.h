#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace qm {

// A JSON value kept behind a pointer, so that a widely included header can hold one by
// value while naming only the declarations of <nlohmann/json_fwd.hpp>. Copies share the
// value, which is never changed in place: assigning gives a new one.
class JsonValue {
public:
    // An empty array.
    JsonValue();
    JsonValue(const nlohmann::json& value);
    JsonValue(nlohmann::json&& value);

    const nlohmann::json& get() const { return *value_; }
    operator const nlohmann::json&() const { return *value_; }

private:
    std::shared_ptr<const nlohmann::json> value_;
};

}  // namespace qm
