#pragma once

#include <memory>

namespace qm {

class Texture;

// The surfaces of the box visuals (stone courses, wood planks, the plain fill's grain and
// the moss), painted once into textures that repeat in both directions. The shape shader
// reads them at the box's pattern position instead of working out layers of noise for
// every pixel, which a software rasteriser pays for dearly.
class ShapePatterns {
public:
    // World size of one repeat: 16 stones of 0.9 by 8 courses of 0.45, 12 planks of 0.3.
    // The shape shader divides pattern positions by it.
    static constexpr float kPeriodX = 14.4f;
    static constexpr float kPeriodY = 3.6f;
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 256;

    // Shades that multiply a box's colour: R stone and G wood (stored as shade / 1.5),
    // B the plain fill ((shade - 0.9) * 5); A the moss's tint noise, 0 to 1.
    static std::shared_ptr<Texture> makeSurfaces();
    // One row across the repeat: R the depth of the moss below a mossy stone's top face
    // (stored as depth / 0.5).
    static std::shared_ptr<Texture> makeMossEdge();

    // What the textures hold at a pattern position (world units, any value: the patterns
    // repeat), unquantised: the painters and the tests use them.
    static float stone(float x, float y);
    static float wood(float x, float y);
    static float plain(float x, float y);
    static float mossTint(float x, float y);
    static float mossDepth(float x);
};

}  // namespace qm
