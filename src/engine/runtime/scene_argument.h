#pragma once

#include <string>

namespace qm {

class World;

// Loads the scene a command line names: a build index written as digits, else a path or a
// scene name. False with a one-line `message` when there is no such scene or it holds no
// usable scene (in strict mode: when it has any problem).
bool loadSceneArgument(World& world, const std::string& scene, std::string& message);

// The scene a command line's path means: a file that exists from the working directory is
// read from there (named by its content path when it lies in the content folder); anything
// else stays a content path or a scene name.
std::string scenePathOfArgument(const World& world, const std::string& scene);

}  // namespace qm
