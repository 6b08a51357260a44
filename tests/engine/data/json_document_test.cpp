/*
 * Checks the JSON reading layer from text to typed numbers. parseJsonText must report where and
 * why a text fails, readJsonFile must turn file and parse failures into one problem that names the
 * file, and the number helpers must refuse what a float or int can't hold. The malformed texts are
 * a parameterized suite, so each shows up as a test under its own name.
 */
#include "engine/data/json_document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/data_limits.h"
#include "engine/data/data_problems.h"
#include "engine/data/json_numbers.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Path of the innermost array in nested lists: zeros(2) is "/0/0", the first element of a first
// element.
std::string zeros(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "/0";
    return out;
}

struct BadText {
    const char* name;
    std::string text;
    std::string path;
    const char* message;  // a part of the message
};

class JsonDocumentBadTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonDocumentBadTextTest, FailsWithThePlaceAndNeverThrows) {
    // Starts as a non-null value, so the null check at the end proves that the failed parse reset
    // it.
    nlohmann::json out = 1;
    std::string path, message;
    EXPECT_FALSE(parseJsonText(GetParam().text, out, path, message));
    EXPECT_EQ(path, GetParam().path);
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_TRUE(out.is_null()) << "a failed parse leaves no half-built document";
}

// The paths follow JSON Pointer, where "/" in a key becomes "~1" and "~" becomes "~0". In TooDeep
// the outer object takes one level, so the hundredth array is level 101 and sits 99 elements below
// /inputAxes. FarTooDeep has no object around it, so the array that breaks the limit is the 101st,
// at 100 zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentBadTextTest,
    ::testing::Values(
        BadText{"NumberBeyondDouble", R"({"objects": [{"position": [0, 1e400]}]})", "/objects/0/position/1",
                "number overflow parsing '1e400'"},
        BadText{"NegativeNumberBeyondDouble", R"({"value": -1e400})", "/value", "number overflow"},
        BadText{"TooDeep", "{\"inputAxes\": " + nested(DataLimits::kMaxJsonDepth) + "}", "/inputAxes" + zeros(99),
                "nested deeper than 100 levels"},
        BadText{"FarTooDeep", nested(100000), zeros(100), "nested deeper"},
        BadText{"EscapedKeys", R"({"a/b": {"c~": [tru]}})", "/a~1b/c~0/0", "syntax error"},
        BadText{"TrailingText", R"({"a": 1} x)", "", "syntax error"},
        BadText{"Truncated", R"({"objects": [)", "/objects/0", "unexpected end of input"},
        BadText{"Empty", "", "", "unexpected end of input"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonDocumentTest, ReadsNestingUpToTheLimitCommentsAndRepeatedKeys) {
    nlohmann::json out;
    std::string path, message;
    ASSERT_TRUE(parseJsonText(nested(DataLimits::kMaxJsonDepth), out, path, message)) << message;
    ASSERT_TRUE(parseJsonText("{\"a\": 1, // note\n \"a\": [2, {\"b\": null}]}", out, path, message)) << message;
    // The second "a" replaces the first, and the comment between them is skipped.
    EXPECT_EQ(out, nlohmann::json::parse(R"({"a": [2, {"b": null}]})"));
    EXPECT_FALSE(parseJsonText("{\"a\": 1 // note\n}", out, path, message, {.allowComments = false}));
}

TEST(JsonDocumentTest, FileProblemsNameTheFileAndStayWithinTheSizeLimit) {
    test::TempDir dir;
    nlohmann::json out;
    struct Case {
        std::filesystem::path file;
        std::string expected;
    };
    dir.write("bad.json", R"({"a": [1, 1e999]})");
    // Each text is matched as a part of the message, since the temporary directory's path stands
    // before it.
    const Case cases[] = {
        {dir.path() / "missing.json", "missing.json: cannot open file"},
        {dir.path(), "is a directory, not a file"},
        {"/dev/zero", "/dev/zero: file larger than 32 MB"},  // an endless file ends at the limit
        {dir.path() / "bad.json", "bad.json: /a/1: malformed JSON: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        DataProblems problems;
        EXPECT_FALSE(readJsonFile(c.file, out, problems, c.file.string()));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems.all()[0].text().find(c.expected), std::string::npos) << problems.all()[0].text();
    }
}

TEST(JsonNumbersTest, RefusesValuesTheTargetTypeCannotHold) {
    using nlohmann::json;
    float f = -7.0f;
    int i = -7;
    struct Case {
        json value;
        bool isFloat, isInt;
    };
    // The rows sit on both sides of the limits: 3.4e38 is just under the largest float and -1e39
    // lies beyond the range, while 2147483647 is the largest int and one more fits a float alone.
    // 3.0 passes as an int because it has no fraction; booleans, strings and null are no numbers
    // at all.
    const Case cases[] = {
        {json(1.5), true, false},
        {json(3.0), true, true},
        {json(1e300), false, false},
        {json(-1e39), false, false},
        {json(3.4e38), true, false},
        {json(2147483647), true, true},
        {json(2147483648LL), true, false},
        {json(-2147483648LL), true, true},
        {json(18446744073709551615ULL), true, false},
        {json(true), false, false},
        {json("1"), false, false},
        {json(nullptr), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jsonToFloat(c.value, f), c.isFloat) << c.value;
        EXPECT_EQ(jsonToInt(c.value, i), c.isInt) << c.value;
    }
    // The accepted rows above have overwritten f, so the marker value is set again.
    f = -7.0f;
    EXPECT_FALSE(jsonToFloat(json(1e300), f));
    EXPECT_EQ(f, -7.0f) << "a refused value leaves the target alone";
    float v[3] = {0, 0, 0};
    EXPECT_FALSE(jsonToFloats(json::parse("[1, 1e300]"), v, 2, 3));
    // The first number was fine, yet it isn't written: an array is taken whole or not at all.
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_TRUE(jsonToFloats(json::parse("[1, 2]"), v, 2, 3));
    EXPECT_EQ(v[1], 2.0f);
}

}  // namespace
}  // namespace qm
