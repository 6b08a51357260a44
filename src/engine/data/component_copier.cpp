/*
 * Copies a component by writing its fields to JSON and reading them back into the target, so both
 * sides go through visitFields. Object handles travel in a side list, which the JSON refers to by
 * index.
 */
#include "engine/data/component_copier.h"

#include "engine/core/component.h"
#include "engine/data/json_field_reader.h"
#include "engine/data/json_field_writer.h"
#include "engine/data/project_settings.h"
#include "engine/log/log.h"

namespace qm {

void copyComponentFields(Component& from, Component& to, const std::unordered_map<const Object*, Object*>& remap,
                         const ProjectSettings& project) {
    std::vector<RefBase> refs;
    JsonFieldWriter writer(&project, &refs);
    from.visitFields(writer);
    DataProblems problems;
    auto resolve = [&](const nlohmann::json& value, const RefTypeInfo& info, RefBase& out, std::string& error) {
        auto index = value.find("$ref");
        if (index == value.end() || !index->is_number_unsigned() || index->get<std::size_t>() >= refs.size()) {
            error = "bad copied reference";
            return false;
        }
        Object* target = refs[index->get<std::size_t>()].object();
        // A handle with no object skips the lookup and resolves to null, which still counts as
        // success.
        if (target) {
            auto it = remap.find(target);
            // The copy replaces the original only if the field accepts its type; otherwise the
            // handle keeps the original target.
            if (it != remap.end() && info.accepts(it->second)) target = it->second;
        }
        out.reset(target);
        return true;
    };
    JsonFieldReader reader(writer.result(), "(copy)", "", problems, project, resolve);
    to.visitFields(reader);
    // Problems are only logged; the caller gets no failure result.
    for (const auto& p : problems.all()) Log::error(std::string("Copying ") + to.typeName() + ": " + p.path + ": " + p.message);
}

}  // namespace qm
