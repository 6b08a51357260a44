#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qm {

struct RuntimeHooks;
class World;

// A headless input script: {"events": [{"frame": 0, "axis": "MoveRL", "value": 1}, ...]}.
// Frames count from 0; an event takes effect at the start of its frame, before input is
// sampled, and its value holds until changed.
class InputScript {
public:
    // False with a message naming the file and the JSON path.
    bool load(const std::filesystem::path& file, const RuntimeHooks& hooks, std::string& error);
    bool loadJson(const nlohmann::json& script, const std::string& label, const RuntimeHooks& hooks,
                  std::string& error);
    void applyFrame(World& world, std::int64_t frame, const RuntimeHooks& hooks) const;
    std::size_t size() const { return events_.size(); }

private:
    std::vector<nlohmann::json> events_;  // in file order; applied in that order within a frame
};

}  // namespace qm
