/*
 * Checks colour gradients, where colour keys and alpha keys are two separate lists evaluated at
 * the same time and joined into one colour. Blend mode interpolates between neighbouring keys,
 * while Fixed mode takes a key's value unchanged. The tests also cover empty lists, times outside
 * 0 to 1 and keys listed out of order.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

void expectColorNear(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << where;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << where;
}

TEST(GradientTest, DefaultIsOpaqueWhiteAndEmptyKeyListsFallBackToIt) {
    Gradient g;
    for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 3.0f}) expectColorNear(g.evaluate(t), Color::white(), "default");
    g.colorKeys.clear();
    g.alphaKeys.clear();
    expectColorNear(g.evaluate(0.5f), Color::white(), "empty");
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaSeparatelyAndClampsTime) {
    Gradient g;
    g.colorKeys = {{Color(1, 0, 0, 0.2f), 0.2f}, {Color(0, 0, 1, 0.9f), 0.6f}};  // key alphas are ignored
    g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    // Colour is a quarter of the way from 0.2 to 0.6, giving 0.75 red and 0.25 blue. Alpha runs
    // over its own keys from 0 to 1 and gives 1 - 0.3 = 0.7.
    expectColorNear(g.evaluate(0.3f), {0.75f, 0.0f, 0.25f, 0.7f}, "between");
    expectColorNear(g.evaluate(0.1f), {1, 0, 0, 0.9f}, "before first colour key");
    expectColorNear(g.evaluate(0.8f), {0, 0, 1, 0.2f}, "after last colour key");
    expectColorNear(g.evaluate(-2.0f), g.evaluate(0.0f), "below 0");
    expectColorNear(g.evaluate(5.0f), g.evaluate(1.0f), "above 1");
}

TEST(GradientTest, FixedTakesTheKeyAtOrAfterTime) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    g.colorKeys = {{Color::red(), 0.2f}, {Color::green(), 0.5f}, {Color::blue(), 0.8f}};
    g.alphaKeys = {{0.5f, 0.5f}, {1.0f, 1.0f}};
    struct Case {
        float t;
        Color want;
    };
    // At 0.3 the next colour key is green at 0.5, and the next alpha key is also at 0.5. A time
    // equal to a key takes that key, and 0.95, past the last colour key, stays blue.
    const Case cases[] = {
        {0.0f, {1, 0, 0, 0.5f}}, {0.2f, {1, 0, 0, 0.5f}}, {0.3f, {0, 1, 0, 0.5f}},
        {0.5f, {0, 1, 0, 0.5f}}, {0.6f, {0, 0, 1, 1}},    {0.95f, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) expectColorNear(g.evaluate(c.t), c.want, std::to_string(c.t).c_str());
}

TEST(GradientTest, KeyOrderDoesNotMatterAndSharedTimesMakeAHardEdge) {
    Gradient sorted;
    sorted.colorKeys = {{Color::red(), 0.0f}, {Color::red(), 0.5f}, {Color::blue(), 0.5f}, {Color::green(), 1.0f}};
    Gradient shuffled = sorted;
    // Red stays listed before blue at 0.5: of equal times the later one starts the next span.
    shuffled.colorKeys = {{Color::green(), 1.0f}, {Color::red(), 0.5f}, {Color::blue(), 0.5f}, {Color::red(), 0.0f}};
    for (float t : {0.25f, 0.49f, 0.5f, 0.51f, 0.75f}) {
        std::string where = "t " + std::to_string(t);
        expectColorNear(shuffled.evaluate(t), sorted.evaluate(t), where.c_str());
    }
    expectColorNear(sorted.evaluate(0.49f), Color::red(), "just before the edge");
    // Halfway between blue at 0.5 and green at 1.0, so red has no part in this span.
    expectColorNear(sorted.evaluate(0.75f), {0, 0.5f, 0.5f, 1}, "after the edge");
}

}  // namespace
}  // namespace qm
