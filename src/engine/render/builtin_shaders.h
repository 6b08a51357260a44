#pragma once

#include <memory>
#include <vector>

#include "engine/render/shader.h"

namespace qm {

// The engine's own shaders:
//   "sprite"   sprites with the glow ("_GlowColor", "_GlowBrightness", "_GlowSize") and the
//              outline ("_Outline", "_OutlineColor", "_OutlineSize") around them
//   "sprite-plain"  the same without glow and outline (sprites that have neither use it)
//   "unlit"    texture times vertex colour (text, particles, debug lines)
//   "shape"    level geometry boxes: stone, mossy stone, wood, metal or plain, with a soft outline
//   "line"     glowing two-point lines (lasers), drawn additively
//   "copy", "brightness-saturation-contrast" ("_Brightness", "_Saturation", "_Contrast"),
//   "after-image" ("_AccumTex", "_AccumAmt"), "vignette": full-screen image passes.
std::vector<std::shared_ptr<Shader>> makeBuiltinShaders();
// The plain full-screen copy on its own, for backends that copy without a library.
std::shared_ptr<Shader> makeCopyShader();

}  // namespace qm
