/*
 * Turns a sprite's pixel rect into fractions of its texture's size.
 */
#include "engine/render/sprite.h"

namespace qm {

Rect Sprite::uv() const {
    if (!texture) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width());
    float h = static_cast<float>(texture->height());
    // The last two values are a width and a height, which collectDraws adds to the corner.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace qm
