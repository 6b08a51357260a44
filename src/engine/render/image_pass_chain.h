#pragma once

#include <vector>

namespace qm {

class Component;
class GameObject;
class RenderTexture;

// Runs the image passes of a camera object: every active component with `hasImagePass()`,
// in the object's component order, reading the previous result and writing the other of
// two targets (or leaving it in a target of the pass's own, see
// Component::imagePassResult). Returns the target holding the final image (`source` when
// there are none).
class ImagePassChain {
public:
    static std::vector<Component*> passesOf(const GameObject& cameraObject);
    // Whether any pass would run (without listing them).
    static bool anyPass(const GameObject& cameraObject);
    static RenderTexture& run(const GameObject& cameraObject, RenderTexture& source, RenderTexture& spare);
};

}  // namespace qm
