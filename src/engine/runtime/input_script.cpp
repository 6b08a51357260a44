#include "engine/runtime/input_script.h"

#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime_hooks.h"

namespace qm {

bool InputScript::load(const std::filesystem::path& file, const RuntimeHooks& hooks, std::string& error) {
    DataProblems problems;
    nlohmann::json j;
    if (!SceneLoader::readJsonFile(file, j, problems, file.string())) {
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
    for (std::size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& e = (*events)[i];
        const std::string where = label + ": /events/" + std::to_string(i);
        if (!e.is_object()) {
            error = where + ": expected an event object";
            return false;
        }
        auto frame = e.find("frame");
        if (frame == e.end() || !frame->is_number_integer() || frame->get<long long>() < 0) {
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
        std::string why;
        if (handler->validate && !handler->validate(e, why)) {
            error = where + ": " + why;
            return false;
        }
        events_.push_back(e);
    }
    return true;
}

void InputScript::applyFrame(World& world, std::int64_t frame, const RuntimeHooks& hooks) const {
    for (const auto& e : events_) {
        if (e["frame"].get<long long>() != frame) continue;
        const ScriptEventHandler* handler = hooks.findEvent(e);
        std::string error;
        if (handler && !handler->apply(world, e, error)) Log::error("input script: " + error);
    }
}

}  // namespace qm
