/*
 * Loads small project files and checks which problems they give and what the settings hold
 * afterwards. A bad value must be reported at its path without spoiling the rest, so the tests
 * look both at the problem list and at the loaded ProjectSettings. Input axes take a second stage:
 * loading keeps them as JSON, and readInputAxes turns them into InputAxis objects and reports
 * their faults.
 */
#include "engine/data/project_settings.h"

#include <gtest/gtest.h>

#include "engine/input/input_axis.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

// Writes the text to a temporary file, loads it and gives each problem as "path: message", without
// the file name. Pass loaded to get the settings as well; it may be null.
std::vector<std::string> problemsOf(const std::string& text, ProjectSettings* loaded = nullptr) {
    test::TempDir dir;
    auto file = dir.write("project.json", text);
    DataProblems problems;
    ProjectSettings s = ProjectSettings::load(file, problems);
    if (loaded) *loaded = s;
    std::vector<std::string> out;
    for (const auto& p : problems.all()) out.push_back(p.path + ": " + p.message);
    return out;
}

// A physics setting outside what the frame loop can run with (a step of 0 never ends a
// frame) is a problem, and the default stays.
TEST(ProjectSettingsTest, PhysicsSettingsOutsideTheirRangeAreProblems) {
    struct Case {
        const char* physics;
        const char* expected;
    };
    // Each row breaks one rule. In the pair 0.05 and 0.02 both values are within 0.001 to 1, and
    // the fault is that the maximum is smaller than the step.
    const Case cases[] = {
        {R"({"fixedTimestep": 0})", "/physics/fixedTimestep: expected seconds from 0.001 to 1"},
        {R"({"fixedTimestep": -0.02})", "/physics/fixedTimestep: expected seconds from 0.001 to 1"},
        {R"({"fixedTimestep": 1e-30})", "/physics/fixedTimestep: expected seconds from 0.001 to 1"},
        {R"({"fixedTimestep": 1e300})", "/physics/fixedTimestep: expected seconds from 0.001 to 1"},
        {R"({"maximumDeltaTime": 0})", "/physics/maximumDeltaTime: expected seconds from 0.001 to 1"},
        {R"({"fixedTimestep": 0.05, "maximumDeltaTime": 0.02})",
         "/physics/maximumDeltaTime: must not be smaller than fixedTimestep"},
        {R"({"contactOffset": -1})", "/physics/contactOffset: expected a distance from 0 to 1"},
        {R"({"gravity": 9.81})", "/physics/gravity: unknown key"},
        {R"(3)", "/physics: expected an object"},
    };
    for (const Case& c : cases) {
        ProjectSettings s;
        // Wraps the row as the value of "physics", so a row may also be something other than an
        // object, like the 3.
        auto problems = problemsOf(std::string(R"({"physics": )") + c.physics + "}", &s);
        ASSERT_EQ(problems.size(), 1u) << c.physics;
        EXPECT_EQ(problems[0], c.expected);
        EXPECT_GE(s.fixedTimestep, 0.001f);
        // Must hold for the bad pair too, so 0.05 and 0.02 can't both have been taken as written.
        EXPECT_GE(s.maximumDeltaTime, s.fixedTimestep);
    }
    ProjectSettings s;
    EXPECT_TRUE(problemsOf(R"({"physics": {"fixedTimestep": 0.01, "maximumDeltaTime": 0.05}})", &s).empty());
    EXPECT_EQ(s.fixedTimestep, 0.01f);
}

TEST(ProjectSettingsTest, UnknownKeysAndBadLayerNumbersAreReported) {
    auto problems = problemsOf(R"({"layers": {"1x": "A", "8": "Level"}, "scene": [], "inputAxes": []})");
    // Compares the whole list, so order counts: the unknown top-level key comes before the layer
    // problem although "layers" stands first in the text. "1x" is refused despite its leading
    // digit, and "8" gives no problem.
    EXPECT_EQ(problems, (std::vector<std::string>{"/scene: unknown key", "/layers/1x: expected a layer number 0..31 with a name"}));
}

TEST(ProjectSettingsTest, InputAxesWithoutANameOrWithUnknownFieldsAreReported) {
    ProjectSettings s;
    // The returned problems are ignored here; the axis faults under test come from readInputAxes
    // below.
    problemsOf(R"({"inputAxes": [{"bindings": []}, {"name": "Jump", "bindings": [], "sensitivity": 3}]})", &s);
    DataProblems problems;
    std::vector<InputAxis> axes;
    // False means that something was wrong, not that nothing was read: the usable axis is still
    // delivered.
    EXPECT_FALSE(readInputAxes(s.inputAxes, axes, problems, "project.json"));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems.all()[0].text(), "project.json: /inputAxes/0/name: \"name\" must be a non-empty name");
    EXPECT_EQ(problems.all()[1].text(), "project.json: /inputAxes/1/sensitivity: unknown axis field");
    ASSERT_EQ(axes.size(), 1u) << "an axis with an unknown field is still usable";
    // Jump is entry 1 in the file but index 0 here, because the nameless axis is dropped.
    EXPECT_EQ(axes[0].name, "Jump");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(ProjectSettingsTest, ServiceIdentifiersAreReadAndBadOnesReportedAndLeftOut) {
    ProjectSettings s;
    EXPECT_TRUE(problemsOf(R"({"services": {"achievements": [{"id": "qm_a", "title": "First"}, {"id": "qm_b", "title": "Second"}],
                                           "adsApplicationId": "app~1", "bannerAdUnitId": "unit/2", "houseBanner": false}})",
                           &s)
                    .empty());
    ASSERT_EQ(s.services.achievements.size(), 2u);
    EXPECT_EQ(s.services.titleOf("qm_b"), "Second");
    // An id that isn't listed gives an empty title.
    EXPECT_EQ(s.services.titleOf("qm_c"), "");
    EXPECT_EQ(s.services.adsApplicationId, "app~1");
    EXPECT_EQ(s.services.bannerAdUnitId, "unit/2");
    // The default is true, so false must have come from the file.
    EXPECT_FALSE(s.services.houseBanner);

    struct Case {
        const char* services;
        const char* expected;
    };
    const Case cases[] = {
        {R"([])", "/services: expected an object"},
        {R"({"achievement": []})", "/services/achievement: unknown key"},
        {R"({"adsApplicationId": "has space"})", "/services/adsApplicationId: expected an identifier (1 to 128 printable characters, no spaces)"},
        {R"({"bannerAdUnitId": ""})", "/services/bannerAdUnitId: expected an identifier (1 to 128 printable characters, no spaces)"},
        {R"({"houseBanner": "no"})", "/services/houseBanner: expected true or false"},
        {R"({"achievements": {"id": "a"}})", "/services/achievements: expected an array of at most 64 {\"id\", \"title\"} objects"},
        {R"({"achievements": ["a"]})", "/services/achievements/0: expected an object with \"id\" and \"title\""},
        {R"({"achievements": [{"title": "T"}]})", "/services/achievements/0/id: missing"},
        {R"({"achievements": [{"id": "a\u0001", "title": "T"}]})", "/services/achievements/0/id: expected an identifier (1 to 128 printable characters, no spaces)"},
        {R"({"achievements": [{"id": "a", "title": ""}]})", "/services/achievements/0/title: expected a title of 1 to 80 bytes"},
        {R"({"achievements": [{"id": "a", "title": "T"}, {"id": "a", "title": "U"}]})", "/services/achievements/1/id: named twice"},
        {R"({"achievements": [{"id": "a", "title": "T", "points": 5}]})", "/services/achievements/0/points: unknown key"},
    };
    for (const Case& c : cases) {
        ProjectSettings bad;
        auto problems = problemsOf(std::string(R"({"services": )") + c.services + "}", &bad);
        ASSERT_EQ(problems.size(), 1u) << c.services;
        EXPECT_EQ(problems[0], c.expected);
        // Also covers the row with "no", which must not switch the banner off.
        EXPECT_TRUE(bad.services.houseBanner);
    }
    // A bad entry is left out, the others stay in their order.
    ProjectSettings some;
    problemsOf(R"({"services": {"achievements": [{"id": "a", "title": "A"}, {"id": 3}, {"id": "c", "title": "C"}]}})", &some);
    ASSERT_EQ(some.services.achievements.size(), 2u);
    // "c" moves from place 2 in the file to index 1, since the entry with the numeric id is gone.
    EXPECT_EQ(some.services.achievements[1].id, "c");
}

}  // namespace
}  // namespace qm
