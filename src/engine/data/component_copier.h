#pragma once

#include <unordered_map>

namespace qm {

class Component;
class Object;
struct ProjectSettings;

// Copies the declared fields of one component onto another of the same type. Handles to
// objects found in `remap` are redirected to their copies; others are kept as they are.
void copyComponentFields(Component& from, Component& to, const std::unordered_map<const Object*, Object*>& remap,
                         const ProjectSettings& project);

}  // namespace qm
