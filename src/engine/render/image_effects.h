#pragma once

#include <memory>
#include <string_view>

namespace qm {

class Shader;
class World;

// What screen effects ask of the device before they take part in the image-pass chain.
class ImageEffects {
public:
    // Whether the device runs full-screen image passes into render targets. A world with no
    // renderer draws nothing at all, so there is nothing to refuse: it answers yes.
    static bool supported(World& world);
    // The named shader of the world's renderer; null when it has none of that name, or
    // when the world draws nothing.
    static std::shared_ptr<const Shader> findShader(World& world, std::string_view name);
};

}  // namespace qm
