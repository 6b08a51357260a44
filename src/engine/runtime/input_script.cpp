/*
 * Loads a JSON list of input events and plays it back frame by frame. Loading checks each event
 * against the handlers in the hooks and stores its frame, its handler's index and its JSON;
 * playback looks up the frame's events and hands each to its handler. Because handlers are stored
 * as indexes, loading and playback need the same handler list in the same order.
 */
#include "engine/runtime/input_script.h"

#include <algorithm>

#include "engine/data/data_problems.h"
#include "engine/data/json_document.h"
#include "engine/data/json_numbers.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm {

namespace {

// The first key of the event that its kind does not read, or "".
std::string unknownKey(const nlohmann::json& e, const ScriptEventHandler& handler) {
    // A misspelled optional field is thus reported instead of being silently ignored. The event
    // must already be known to be an object.
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& key = it.key();
        if (key == "frame" || key == handler.key) continue;
        if (std::find(handler.fields.begin(), handler.fields.end(), key) == handler.fields.end()) return key;
    }
    return {};
}

}  // namespace

bool InputScript::load(const std::filesystem::path& file, const RuntimeHooks& hooks, std::string& error) {
    DataProblems problems;
    nlohmann::json j;
    if (!readJsonFile(file, j, problems, file.string())) {
        // loadJson, which clears the old events otherwise, is not reached on this path.
        events_.clear();
        error = problems.all().front().text();
        return false;
    }
    return loadJson(j, file.string(), hooks, error);
}

bool InputScript::loadJson(const nlohmann::json& j, const std::string& label, const RuntimeHooks& hooks,
                           std::string& error) {
    events_.clear();
    auto events = j.is_object() ? j.find("events") : j.end();
    if (!j.is_object() || events == j.end() || !events->is_array()) {
        error = label + ": /events: expected a list of events";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "events") {
            error = label + ": /" + it.key() + ": unknown key";
            return false;
        }
    }
    // Filled apart from events_, so an error halfway leaves the script empty, not partly loaded.
    std::vector<Event> read;
    read.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& e = (*events)[i];
        const std::string where = label + ": /events/" + std::to_string(i);
        if (!e.is_object()) {
            error = where + ": expected an event object";
            return false;
        }
        auto frame = e.find("frame");
        std::int64_t frameNumber = -1;
        // Refuses 12.0, which is not a JSON integer, as well as -1.
        if (frame == e.end() || !frame->is_number_integer() || !jsonToInt64(*frame, frameNumber) || frameNumber < 0) {
            error = where + "/frame: expected a frame number from 0";
            return false;
        }
        const ScriptEventHandler* handler = hooks.findEvent(e);
        if (!handler) {
            error = where + ": unknown event (expected one of:";
            for (const auto& h : hooks.scriptEvents) error += " \"" + h.key + "\"";
            error += ")";
            return false;
        }
        if (std::string key = unknownKey(e, *handler); !key.empty()) {
            error = where + "/" + key + ": unknown key for a \"" + handler->key + "\" event";
            return false;
        }
        std::string why;
        if (handler->validate && !handler->validate(e, why)) {
            error = where + ": " + why;
            return false;
        }
        // The subtraction gives the handler's index, so findEvent must return a pointer into
        // scriptEvents itself.
        read.push_back({frameNumber, static_cast<std::size_t>(handler - hooks.scriptEvents.data()), e});
    }
    // Frames 5, 2, 5 become 2, 5, 5 with the two 5s in file order, so a press stays ahead of its
    // release.
    std::stable_sort(read.begin(), read.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    events_ = std::move(read);
    return true;
}

void InputScript::applyFrame(World& world, std::int64_t frame, const RuntimeHooks& hooks) const {
    // Needs the sorted list. With frames 2, 5, 5, 9, asking for 5 plays two events and asking for
    // 6 plays none.
    auto first = std::lower_bound(events_.begin(), events_.end(), frame,
                                  [](const Event& e, std::int64_t f) { return e.frame < f; });
    for (auto it = first; it != events_.end() && it->frame == frame; ++it) {
        if (it->handler >= hooks.scriptEvents.size()) continue;
        const ScriptEventHandler& handler = hooks.scriptEvents[it->handler];
        std::string error;
        // A failed event is logged and the frame's remaining events still run.
        if (!handler.apply(world, it->event, error)) Log::error("input script: " + error);
    }
}

}  // namespace qm
