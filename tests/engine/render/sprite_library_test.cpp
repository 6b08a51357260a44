/*
 * Checks generated sprites through lookups by name and raw pixel comparisons, with no reference
 * images. One test builds two libraries and compares them texture by texture through a hash; the
 * others build one library and look up clips and sprites in it. kStates is the list of character
 * states that the clip test and the pose test share.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/procedural/sprite_library.h"

namespace qm {
namespace {

// Folds the bytes in one at a time, xor then multiply, so their order counts as well as their
// values; overflow wraps, as the type is unsigned. Width and height do not enter the hash.
std::uint64_t hashOf(const Texture& t) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : t.pixels()) h = (h ^ b) * 1099511628211ull;
    return h;
}

// Mean absolute alpha difference between two equally sized sprites, 0..1.
float silhouetteDifference(const Sprite& a, const Sprite& b) {
    double sum = 0;
    // The size comes from a alone, so b must be at least as large. Only columns are shifted by the
    // rect, so both rects have to start at row 0.
    int w = static_cast<int>(a.rect.width), h = static_cast<int>(a.rect.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sum += std::fabs(a.texture->pixel(static_cast<int>(a.rect.x) + x, y).a -
                             b.texture->pixel(static_cast<int>(b.rect.x) + x, y).a);
    // If 5 of 100 pixels go from clear to solid, the result is 0.05.
    return static_cast<float>(sum / (w * h));
}

const char* const kStates[] = {"Idle",      "Run",         "Jump",     "Fall",      "Crouch",    "CrouchIdle",
                               "Slide",     "WallSlide",   "WallRun",  "WallClimb", "LadderClimb", "NetClimb",
                               "LedgeHang", "EdgeClimb",   "Swim",     "Dash",      "Jetpack"};

TEST(SpriteLibraryTest, GeneratesTheSamePixelsEveryTime) {
    SpriteLibrary a, b;
    const auto& ta = a.textures();
    const auto& tb = b.textures();
    // Fatal, because the loop indexes tb up to the size of ta.
    ASSERT_EQ(ta.size(), tb.size());
    for (std::size_t i = 0; i < ta.size(); ++i) {
        EXPECT_EQ(ta[i]->name(), tb[i]->name());
        EXPECT_EQ(hashOf(*ta[i]), hashOf(*tb[i])) << ta[i]->name();
    }
}

TEST(SpriteLibraryTest, EveryCharacterStateHasFramesOfTheCharacterSize) {
    SpriteLibrary lib;
    for (const char* state : kStates) {
        const SpriteLibrary::Clip* clip = lib.clip(state);
        ASSERT_NE(clip, nullptr) << state;
        EXPECT_GE(clip->frames.size(), 2u) << state;
        // The bare state name finds the clip's first frame, the very same sprite.
        EXPECT_EQ(lib.find(state), clip->frames.front()) << state;
        EXPECT_NE(lib.find(std::string(state) + "_1"), nullptr) << state;
        // The frame leaves room for wings and tail around a body about 2 units tall.
        EXPECT_NEAR(clip->frames.front()->size().y, 2.25f, 1e-3f) << state;
    }
    EXPECT_EQ(lib.find("Dangling"), nullptr);
}

TEST(SpriteLibraryTest, EveryStateLooksDifferentFromEveryOther) {
    SpriteLibrary lib;
    float closest = 1.0f;
    std::string pair;
    for (std::size_t i = 0; i < std::size(kStates); ++i)
        for (std::size_t j = i + 1; j < std::size(kStates); ++j) {
            // j starts past i, so the 17 states give 136 pairs, none compared twice or with
            // itself.
            float d = silhouetteDifference(*lib.find(kStates[i]), *lib.find(kStates[j]));
            if (d < closest) {
                closest = d;
                pair = std::string(kStates[i]) + "/" + kStates[j];
            }
        }
    // Crouch and its idle share a pose by design; they differ in the closed eyes.
    EXPECT_GT(closest, 0.002f) << pair;
}

TEST(SpriteLibraryTest, PropsParticlesAndBackdropAreThere) {
    SpriteLibrary lib;
    for (const char* name : {"Checkpoint", "CheckpointLit", "Lantern", "Spring", "LaserEmitter", "Cloud0", "Fire", "Rain",
                             "Spark", "Soft", "Sky", "Moon", "Mountains", "Forest", "White"})
        EXPECT_NE(lib.find(name), nullptr) << name;
    EXPECT_EQ(lib.find("Mountains")->texture->wrap(), WrapMode::RepeatHorizontal);
}

}  // namespace
}  // namespace qm
