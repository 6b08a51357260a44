/*
 * Holds one quality level per world and derives the particle counts, glow taps and other limits
 * from it on request, with a generation counter that tells others when it has changed.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace qm {

QualitySettings& QualitySettings::of(World& world) {
    if (auto* q = world.system<QualitySettings>()) return *q;
    return world.addSystem(std::make_unique<QualitySettings>());
}

void QualitySettings::setLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, 0, kLevels - 1);
    // Setting the same level again leaves the generation alone, so nobody re-filters for nothing.
    if (level == level_) return;
    level_ = level;
    (void)applyExpensiveChanges;  // every change is cheap enough to apply at once here
    ++generation_;
}

const char* QualitySettings::levelName(int level) {
    static const char* names[kLevels] = {"Lowest", "Low", "Modest", "Medium", "Good", "High", "Highest"};
    return names[std::clamp(level, 0, kLevels - 1)];
}

float QualitySettings::particleScale() const {
    static const float scales[kLevels] = {0.25f, 0.4f, 0.55f, 0.7f, 0.85f, 1.0f, 1.0f};
    // Indexing needs no check, because setLevel is the only writer of level_ and clamps it.
    return scales[level_];
}

int QualitySettings::scaledCount(int count) const {
    if (count <= 0) return 0;
    // At level 0, 10 becomes 2.5 and rounds to 3, while 1 becomes 0.25, rounds to 0 and is lifted
    // back to 1.
    return std::max(1, static_cast<int>(std::lround(count * particleScale())));
}

int QualitySettings::glowTaps() const { return level_ <= 1 ? 8 : (level_ <= 3 ? 12 : 16); }

}  // namespace qm
