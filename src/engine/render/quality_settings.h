#pragma once

#include <string>

#include "engine/core/engine_system.h"
#include "engine/render/texture.h"

namespace qm {

class World;

// The engine's graphics quality, level 0 (lowest) to 6 (highest, the default). What a
// level changes:
//   particle counts      x0.25, x0.4, x0.55, x0.7, x0.85, x1, x1 of what emitters ask for
//   sprite glow          8 taps per ring up to level 1, 12 up to level 3, 16 above
//   after-image pass     allowed from level 2 (`afterImageAllowed`; the pass asks)
//   texture filtering    bilinear up to level 2, trilinear (mipmaps) from level 3
//   vignette pass        from level 4
class QualitySettings final : public EngineSystem {
public:
    static constexpr int kLevels = 7;

    // The world's settings, created at the default level on first use.
    static QualitySettings& of(World& world);

    int level() const { return level_; }
    // Clamped to 0..6. Texture filtering follows at the next frame either way; the flag is
    // kept for callers that ask for expensive changes explicitly.
    void setLevel(int level, bool applyExpensiveChanges = true);
    static const char* levelName(int level);

    float particleScale() const;
    // Emitters scale their counts with this; a wanted count of 1 or more stays at least 1.
    int scaledCount(int count) const;
    int glowTaps() const;
    bool afterImageAllowed() const { return level_ >= 2; }
    bool vignette() const { return level_ >= 4; }
    FilterMode textureFilter() const { return level_ >= 3 ? FilterMode::Trilinear : FilterMode::Bilinear; }

    // Bumped on every change, so texture owners know to re-filter.
    int generation() const { return generation_; }

private:
    int level_ = 6;
    int generation_ = 0;
};

}  // namespace qm
