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
    // The frame of the last event, or -1 for an empty script.
    std::int64_t lastFrame() const { return events_.empty() ? -1 : events_.back().frame; }

private:
    struct Event {
        std::int64_t frame;
        std::size_t handler;  // index into the hooks' event kinds
        nlohmann::json event;
    };
    // Sorted by frame and, within a frame, in file order, so that a frame finds its events
    // without scanning the script.
    std::vector<Event> events_;
};

}  // namespace qm
