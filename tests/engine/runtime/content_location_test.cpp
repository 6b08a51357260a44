/*
 * Exercises the search for the content folder in two steps: places turns the variable's value and
 * the executable's path into candidates, and search picks the one that holds a project.json.
 * Scratch folders stand in for an installation. The result carries the folder found, the places
 * looked at and a failure text, and the tests check all three.
 */
#include "engine/runtime/content_location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace qm {
namespace {

TEST(ContentLocatorTest, FindsTheContentNextToTheExecutableOrUnderItsPrefixInThatOrder) {
    test::TempDir dir;
    // An empty file is enough, since the test only uses its path to derive the candidates.
    const auto exe = dir.write("prefix/bin/quillmoth", "");
    dir.write("prefix/share/quillmoth/content/project.json", "{}");
    const auto installed = dir.path() / "prefix/share/quillmoth/content";
    ContentSearch s = ContentLocator::search(ContentLocator::places(nullptr, exe), false);
    EXPECT_EQ(s.found, installed);
    ASSERT_GE(s.looked.size(), 2u);
    // The folder beside the executable is listed although it does not exist yet, which shows that
    // it is tried before the prefix.
    EXPECT_EQ(s.looked[0], dir.path() / "prefix/bin/content");

    // A copy beside the executable (a portable folder) comes first.
    dir.write("prefix/bin/content/project.json", "{}");
    s = ContentLocator::search(ContentLocator::places(nullptr, exe), false);
    EXPECT_EQ(s.found, dir.path() / "prefix/bin/content");
    EXPECT_EQ(s.failure(), "");
}

TEST(ContentLocatorTest, TheVariableIsTheOnlyPlaceWhenSetAndAWrongValueSaysSo) {
    test::TempDir dir;
    const auto exe = dir.write("bin/quillmoth", "");
    // A valid copy where the search would look without the variable: falling back to it would make
    // the checks below fail.
    dir.write("bin/content/project.json", "{}");
    dir.write("mine/project.json", "{}");
    dir.write("file", "not a folder");
    const std::string mine = (dir.path() / "mine").string();
    ContentSearch s = ContentLocator::search(ContentLocator::places(mine.c_str(), exe), true);
    EXPECT_EQ(s.found, dir.path() / "mine");

    // Hostile values: missing, a file, a folder without project.json, one that is a
    // folder named project.json, control characters. None falls back to another copy.
    std::filesystem::create_directories(dir.path() / "trap/project.json");
    // The bin folder holds content/project.json but no project.json directly, so it does not
    // count; the trap has the name, but as a folder. The 5000 letters form one overlong path
    // component.
    const std::vector<std::string> bads{"/no/such/place", (dir.path() / "file").string(), (dir.path() / "bin").string(),
                                        (dir.path() / "trap").string(), "\x01\n/x", std::string(5000, 'a')};
    for (const std::string& bad : bads) {
        s = ContentLocator::search(ContentLocator::places(bad.c_str(), exe), true);
        EXPECT_TRUE(s.found.empty()) << bad;
        // One place looked at means that nothing beside the executable was tried.
        EXPECT_EQ(s.looked.size(), 1u);
        EXPECT_NE(s.failure().find("QUILLMOTH_CONTENT_DIR is "), std::string::npos) << s.failure();
        EXPECT_NE(s.failure().find("no project.json"), std::string::npos);
    }
}

TEST(ContentLocatorTest, FindingNoneNamesEveryPlaceTried) {
    const std::vector<std::filesystem::path> places{"/nowhere/a", "/nowhere/b"};
    const ContentSearch s = ContentLocator::search(places, false);
    EXPECT_TRUE(s.found.empty());
    // The whole text is compared, so the order of the places and the hint about the variable are
    // fixed too.
    EXPECT_EQ(s.failure(),
              "no content folder found (a folder with project.json); looked in /nowhere/a, /nowhere/b; set "
              "QUILLMOTH_CONTENT_DIR to the content folder");
}

}  // namespace
}  // namespace qm
