/*
 * Checks that a player profile survives being written and read back as JSON, and that a broken
 * file never stops the load. Each test works on files in its own temporary directory, with a log
 * capture where warnings matter. The last test calls the name and timestamp validators directly,
 * without a file, to pin the limits of what they accept.
 */
#include "engine/services/local_profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log_capture.h"
#include "support/temp_dir.h"

namespace qm {
namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LocalProfileTest, APlayerAndUnlocksSurviveASaveAndALoad) {
    test::TempDir dir;
    const auto file = dir.path() / "profile.json";
    EXPECT_FALSE(LocalProfile::load(file).hasPlayer());  // none yet, and no complaint

    LocalProfile p;
    p.playerId = LocalProfile::newPlayerId();
    p.playerName = "Ada Moth-2";
    p.signedIn = true;
    p.unlocks = {{"qm_first_level", "2026-12-24T12:43:32Z"}, {"qm_ten_levels", "2027-01-02T00:00:09Z"}};
    ASSERT_TRUE(p.save(file));
    const LocalProfile back = LocalProfile::load(file);
    EXPECT_EQ(back.playerId, p.playerId);
    EXPECT_EQ(back.playerName, "Ada Moth-2");
    EXPECT_TRUE(back.signedIn);
    // Fatal on purpose, because the next line indexes entry 1.
    ASSERT_EQ(back.unlocks.size(), 2u);
    EXPECT_EQ(back.unlocks[1].id, "qm_ten_levels");
    EXPECT_EQ(back.findUnlock("qm_first_level")->unlockedAt, "2026-12-24T12:43:32Z");
    // 1798115012 is 44612 seconds after midnight UTC on 2026-12-24: 12 hours, 23 minutes and 32
    // seconds. The result has to be in UTC, whatever zone the machine uses.
    EXPECT_EQ(LocalProfile::formatTimestamp(std::chrono::system_clock::time_point(std::chrono::seconds(1798115012))),
              "2026-12-24T12:23:32Z");
}

// Whatever the file holds, loading ends in a usable profile: a damaged one gives a fresh
// profile, one warning naming the file and the place, and a copy of the damaged file.
TEST(LocalProfileTest, ADamagedFileGivesAFreshProfileAndALogLine) {
    struct Case {
        // A std::string with an explicit length, so that a case can carry zero bytes; a plain C
        // string would end at the first one.
        std::string text;
        const char* place;
    };
    const std::string player = R"("player": {"id": "local-1", "name": "Ada", "signedIn": true})";
    const Case cases[] = {
        {"", ""},
        {"{\"player\": {\"id\": ", ""},
        {std::string("\x89PNG\r\n\x1a\n\0\0", 10), ""},
        {"[1, 2]", "expected an object"},
        {std::string(200, '[') + std::string(200, ']'), ""},
        {"{" + player + ", \"extra\": 1}", "/extra: unknown key"},
        {R"({"player": {"id": "local-1", "name": "", "signedIn": true}})", "/player/name"},
        {R"({"player": {"id": "local-1", "name": "A\u0000B", "signedIn": true}})", "/player/name"},
        {R"({"player": {"id": "local-1", "name": "x", "signedIn": 1}})", "/player/signedIn"},
        {R"({"player": {"id": "has space", "name": "x", "signedIn": true}})", "/player/id"},
        {"{" + player + R"(, "achievements": {"a": 1}})", "/achievements"},
        {R"({"achievements": [{"id": "a", "unlocked": "2026-13-01T00:00:00Z"}]})", "/achievements/0/unlocked"},
        {R"({"achievements": [{"id": "a", "unlocked": "yesterday"}]})", "/achievements/0/unlocked"},
        {R"({"achievements": [{"id": "a", "unlocked": "2026-01-01T00:00:00Z"},
                             {"id": "a", "unlocked": "2026-01-02T00:00:00Z"}]})", "/achievements/1/id"},
        {R"({"achievements": [{"id": 5, "unlocked": "2026-01-01T00:00:00Z"}]})", "/achievements/0/id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // A new directory for each case, so the damaged copy checked below can only come from this
        // load.
        test::TempDir dir;
        const auto file = dir.write("profile.json", c.text);
        LogCapture log;
        const LocalProfile p = LocalProfile::load(file);
        EXPECT_FALSE(p.hasPlayer());
        EXPECT_TRUE(p.unlocks.empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        const std::string& line = log.lines()[0].text;
        // rfind with position 0 can match only at the start, so this is a prefix test: path first,
        // then the place of the error.
        EXPECT_EQ(line.rfind("Player profile " + file.string() + ": " + c.place, 0), 0u) << line;
        EXPECT_NE(line.find("starting a fresh profile"), std::string::npos);
        // Compared byte for byte, so the copy must be the raw input and not a reformatted one.
        EXPECT_EQ(fileText(dir.path() / "profile.json.damaged"), c.text);
    }
}

TEST(LocalProfileTest, NamesAndTimesAreCheckedAsWritten) {
    // The last name has 20 characters, the longest accepted; the list of bad names has the same
    // one with a 21st. Spaces may stand inside a name but not at either end.
    for (const char* good : {"Ada", "a", "Moth 2", "x_y-z", "ABCDEFGHIJKLMNOPQRST"})
        EXPECT_TRUE(LocalProfile::validName(good)) << good;
    for (const char* bad : {"", " Ada", "Ada ", "ABCDEFGHIJKLMNOPQRSTU", "a/b", "a\nb", "Zoë"})
        EXPECT_FALSE(LocalProfile::validName(bad)) << bad;
    // Second 60 is valid because UTC can have leap seconds.
    EXPECT_TRUE(LocalProfile::validTimestamp("2026-12-24T23:59:60Z"));
    // The signed year keeps the full length of 20 characters, so a length check alone would let it
    // through; each position has to be a digit.
    for (const char* bad : {"2026-12-24", "2026-00-24T00:00:00Z", "2026-12-32T00:00:00Z", "2026-12-24T24:00:00Z",
                            "2026-12-24T12:43:32", "2026-12-24 12:43:32Z", "+026-12-24T12:43:32Z"})
        EXPECT_FALSE(LocalProfile::validTimestamp(bad)) << bad;
}

}  // namespace
}  // namespace qm
