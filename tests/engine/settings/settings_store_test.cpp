/*
 * Exercises the settings store against real files: typed values, deletions, unsaved changes,
 * damaged input, failed writes and a writer killed part-way. The fixture gives each test a private
 * directory and silences log echo, and a test usually fills one store, saves it, and loads a
 * second store from the same path to see what reached the disk. Two parameterized suites separate
 * files that are rejected whole from files that lose a single entry. The last test needs no file
 * and checks how environment variables choose the default directory.
 */
#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/log/log.h"
#include "engine/log/log_capture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Returns bare file names in whatever order the directory yields them, so callers either expect a
// single entry or search the list.
std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    return out;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before it is changed, so that TearDown can put back the setting the test run
        // started with.
        echo_ = Log::echoToStderr();
        Log::setEchoToStderr(false);
        // mkdtemp replaces the six X characters in place, so the string must be writable, and it
        // holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "qm-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / SettingsStore::kFileName;
    }
    void TearDown() override {
        // With an error code the removal reports failure instead of throwing, so the echo setting
        // is still restored.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Log::setEchoToStderr(echo_);
    }

    fs::path dir_;
    fs::path file_;
    bool echo_ = true;
};

TEST_F(SettingsStoreTest, ValuesOfEveryTypeRoundTripExactlyThroughTheFile) {
    const std::vector<int> ints = {0, -1, 7, INT_MIN, INT_MAX};
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 and that
    // is what must come back. Infinity and NaN have no JSON number form, so the file needs another
    // spelling for them.
    const std::vector<float> floats = {0.1f,
                                       1.0f / 3.0f,
                                       -0.0f,
                                       1e-45f,  // smallest denormal
                                       std::numeric_limits<float>::max(),
                                       16777217.0f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    // The explicit length of 10 keeps the zero byte and the six letters after it.
    const std::vector<std::string> strings = {"", "True|False|True", "中文设置 ✓ 🎮", "quote \" backslash \\ tab\t\nline",
                                              std::string("nul\0inside", 10)};
    {
        // The scope ends this store before the file is read, so nothing can write to it during the
        // checks.
        SettingsStore store(file_);
        for (std::size_t i = 0; i < ints.size(); ++i) store.setInt("i" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) store.setString("s" + std::to_string(i), strings[i]);
        store.setInt("键", 5);
        store.save();
    }
    // Starts after the save, so an empty capture speaks for the load alone.
    LogCapture log;
    SettingsStore loaded(file_);
    loaded.load();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(loaded.dirty());
    // The fallback 42 is not among the stored values, so a lost key cannot pass as a correct one;
    // the floats and strings below use 42.0f and "?" in the same way.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(loaded.getInt("i" + std::to_string(i), 42), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float got = loaded.getFloat("f" + std::to_string(i), 42.0f);
        // Bitwise, because EXPECT_EQ would fail on the NaN entry and would accept a lost sign on
        // -0.0f.
        EXPECT_TRUE(sameBits(got, floats[i])) << "float " << i << ": " << got << " vs " << floats[i];
    }
    for (std::size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(loaded.getString("s" + std::to_string(i), "?"), strings[i]);
    EXPECT_EQ(loaded.getInt("键"), 5);
}

TEST_F(SettingsStoreTest, OneKeyHoldsOneTypeAndOtherTypesReadAsDefault) {
    SettingsStore store(file_);
    store.setInt("k", 3);
    EXPECT_EQ(store.getFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("k", "none"), "none");
    // Setting a key with another type replaces the old value: the integer 3 is gone afterwards,
    // and getInt falls back to its default.
    store.setString("k", "text");
    EXPECT_EQ(store.getInt("k", -1), -1);
    EXPECT_EQ(store.getString("k"), "text");
    store.setFloat("k", 0.5f);
    store.save();

    // Read from disk again to show that only the last type, the float, was written, with no
    // leftover from the earlier int and string.
    SettingsStore loaded(file_);
    loaded.load();
    EXPECT_EQ(loaded.getFloat("k"), 0.5f);
    EXPECT_EQ(loaded.getInt("k", -1), -1);
    EXPECT_EQ(loaded.getString("k", "none"), "none");
    EXPECT_EQ(loaded.getInt("absent", -1), -1);
    EXPECT_FALSE(loaded.hasKey("absent"));
}

TEST_F(SettingsStoreTest, DeletionsPersist) {
    SettingsStore store(file_);
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setString("c", "x");
    store.save();
    // The key is already on disk here, so the deletion only lasts if the next save rewrites the
    // file without it.
    store.deleteKey("a");
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(store.hasKey("a"));
    store.save();
    {
        SettingsStore loaded(file_);
        loaded.load();
        EXPECT_FALSE(loaded.hasKey("a"));
        EXPECT_EQ(loaded.getInt("b"), 2);
    }
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("b"));
    store.save();
    SettingsStore loaded(file_);
    loaded.load();
    EXPECT_FALSE(loaded.hasKey("b"));
    EXPECT_FALSE(loaded.hasKey("c"));
}

TEST_F(SettingsStoreTest, DirtyTracksUnsavedChangesAndTheExitWriteSavesThem) {
    // Two directory levels are missing, so the first write has to create both.
    fs::path nested = dir_ / "a" / "b" / SettingsStore::kFileName;
    {
        SettingsStore store(nested);
        store.load();  // missing file: empty store
        EXPECT_FALSE(store.dirty());
        store.setInt("n", 1);
        EXPECT_TRUE(store.dirty());
        store.flushIfDirty();
        EXPECT_FALSE(store.dirty());
        EXPECT_TRUE(fs::exists(nested));  // directories created on demand
        // Neither of these two calls alters the content, so the store must stay clean; otherwise
        // each repeated set would cost a disk write.
        store.setInt("n", 1);             // unchanged value
        store.deleteKey("absent");
        EXPECT_FALSE(store.dirty());
        // Left unsaved on purpose. The file still holds 1 from the flush above, so the 2 read
        // below can only have been written when the store went out of scope.
        store.setInt("n", 2);
    }
    SettingsStore loaded(nested);
    loaded.load();
    EXPECT_EQ(loaded.getInt("n"), 2);
}

// Covers construction, load, flush and destruction in a row; as nothing was set, not even the
// parent directory may appear.
TEST_F(SettingsStoreTest, ConstructionAndAnUnchangedStoreLeaveTheDiskAlone) {
    fs::path nested = dir_ / "never" / SettingsStore::kFileName;
    {
        SettingsStore store(nested);
        store.load();
        store.flushIfDirty();
        EXPECT_EQ(store.file(), nested);
    }
    EXPECT_FALSE(fs::exists(nested.parent_path()));
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

// Takes the temporary directory from the fixture and adds the parameter, so each case below runs
// as a separate test.
class SettingsStoreCorruptTest : public SettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, CorruptFileIsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
    const std::string garbage = GetParam().bytes;
    writeFile(file_, garbage);
    LogCapture log;
    SettingsStore store(file_);
    // The damaged file is moved rather than copied: afterwards the original path is free and the
    // directory holds just the renamed file.
    store.load();

    ASSERT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines()[0].text.find(file_.string()), std::string::npos) << log.lines()[0].text;
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_FALSE(fs::exists(file_));
    auto names = filesIn(dir_);
    ASSERT_EQ(names.size(), 1u);
    // The name ends in a date of eight digits and a time of six. A counter would be added only if
    // that name were taken, which cannot happen in a new directory.
    EXPECT_TRUE(std::regex_match(names[0].string(), std::regex(R"(settings\.json\.corrupt-\d{8}-\d{6})")))
        << names[0];
    // The moved file must keep the exact bytes, so that a player's settings can still be recovered
    // by hand.
    EXPECT_EQ(readFile(dir_ / names[0]), garbage);

    // The store stays usable after a rejected file: a save creates a good one at the original
    // path.
    store.setInt("a", 4);
    store.save();
    SettingsStore reloaded(file_);
    reloaded.load();
    EXPECT_EQ(reloaded.getInt("a"), 4);
    // The capture is still running, so an unchanged count shows that the reload added no second
    // warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}

// Inputs that reject the file as a whole. 1e400 is beyond the range of a double, about 1.8e308, so
// the parse itself fails, while the 1e308 used in the suite below parses and costs only its own
// entry. In the UTF-8 case, 0xc3 opens a two-byte sequence that 0x28 cannot complete.
INSTANTIATE_TEST_SUITE_P(
    Garbage, SettingsStoreCorruptTest,
    ::testing::Values(CorruptCase{"Truncated", R"({"ints": {"a": 1)"}, CorruptCase{"Empty", ""},
                      CorruptCase{"Binary", std::string("\x00\xff\xfe\x80\x01{\"", 7)},
                      CorruptCase{"InvalidUtf8", "{\"strings\": {\"a\": \"\xc3\x28\"}}"},
                      CorruptCase{"TopLevelArray", "[1, 2, 3]"},
                      CorruptCase{"NumberBeyondDouble", R"({"ints": {"a": 1e400}})"},
                      CorruptCase{"NestedTooDeep", "{\"strings\": " + std::string(200, '[') + std::string(200, ']') + "}"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that reads but holds one bad entry: every other key survives, the bad one reads as
// its default with a warning that names it, and the original is kept aside as a copy.
struct BadEntryCase {
    const char* name;
    std::string text;   // holds the good keys "keep" (int 7) and "title" (string "x")
    const char* named;  // what the warning names
};

class SettingsStoreBadEntryTest : public SettingsStoreTest, public ::testing::WithParamInterface<BadEntryCase> {};

TEST_P(SettingsStoreBadEntryTest, KeepsEveryGoodKeyAndDefaultsOnlyTheBadOne) {
    writeFile(file_, GetParam().text);
    LogCapture log;
    SettingsStore store(file_);
    store.load();

    EXPECT_EQ(store.getInt("keep"), 7);
    EXPECT_EQ(store.getString("title"), "x");
    EXPECT_FALSE(store.hasKey("nowlevel"));
    EXPECT_EQ(store.getInt("nowlevel", -1), -1);
    ASSERT_GE(log.count(LogLevel::Warning), 1);
    // The first warning must name both the bad entry and the file, so a later, more specific
    // warning would not be enough.
    EXPECT_NE(log.lines()[0].text.find(GetParam().named), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(file_.string()), std::string::npos) << log.lines()[0].text;

    // The original stays as a copy; the next flush writes the cleaned file.
    std::optional<fs::path> copy;
    for (const auto& name : filesIn(dir_))
        if (std::regex_match(name.string(), std::regex(R"(settings\.json\.corrupt-\d{8}-\d{6})"))) copy = name;
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(readFile(dir_ / *copy), GetParam().text);
    // Loading has to leave the store dirty after dropping an entry; otherwise this flush would
    // write nothing and the reload below would warn about the same entry again.
    store.flushIfDirty();
    LogCapture quiet;
    SettingsStore reloaded(file_);
    reloaded.load();
    EXPECT_EQ(quiet.count(LogLevel::Warning), 0);
    EXPECT_EQ(reloaded.getInt("keep"), 7);
    EXPECT_EQ(reloaded.getString("title"), "x");
}

// 2147483648 is one more than the largest 32-bit int, and 1e308 fits a double but not a float,
// whose maximum is about 3.4e38. In the last case "keep" appears under both ints and strings, and
// the test expects the integer 7 to win.
INSTANTIATE_TEST_SUITE_P(
    OneBadEntry, SettingsStoreBadEntryTest,
    ::testing::Values(
        BadEntryCase{"HugeNumberInInts", R"({"ints": {"keep": 7, "nowlevel": 1e308}, "strings": {"title": "x"}})", "nowlevel"},
        BadEntryCase{"IntOutOfRange", R"({"ints": {"keep": 7, "nowlevel": 2147483648}, "strings": {"title": "x"}})", "nowlevel"},
        BadEntryCase{"FractionInInts", R"({"ints": {"keep": 7, "nowlevel": 1.5}, "strings": {"title": "x"}})", "nowlevel"},
        BadEntryCase{"StringInInts", R"({"ints": {"keep": 7, "nowlevel": "1"}, "strings": {"title": "x"}})", "nowlevel"},
        BadEntryCase{"WordInFloats", R"({"ints": {"keep": 7}, "floats": {"nowlevel": "fast"}, "strings": {"title": "x"}})", "nowlevel"},
        BadEntryCase{"FloatBeyondRange", R"({"ints": {"keep": 7}, "floats": {"nowlevel": 1e308}, "strings": {"title": "x"}})", "nowlevel"},
        BadEntryCase{"NumberInStrings", R"({"ints": {"keep": 7}, "strings": {"title": "x", "nowlevel": 1}})", "nowlevel"},
        BadEntryCase{"SectionNotObject", R"({"ints": {"keep": 7}, "floats": [1], "strings": {"title": "x"}})", "\"floats\" is not an object"},
        BadEntryCase{"UnknownSection", R"({"ints": {"keep": 7}, "bools": {"nowlevel": true}, "strings": {"title": "x"}})", "bools"},
        BadEntryCase{"KeyInTwoSections", R"({"ints": {"keep": 7}, "strings": {"title": "x", "keep": "y"}})", "\"keep\" is stored twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, MovingAsideNeverOverwritesAnEarlierCorruptFile) {
    // Occupy the names for the seconds around now, so the new one must take a counter.
    std::time_t now = std::time(nullptr);
    // Five names, from one second before now to three seconds after, so the test still meets a
    // taken name if the clock moves on before the load.
    std::vector<fs::path> taken;
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        std::tm local{};
        // Local time, in the same format as the store's own names; a different zone would occupy
        // names that the store never tries.
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(dir_ / (std::string("settings.json.corrupt-") + stamp));
        writeFile(taken.back(), "earlier");
    }
    writeFile(file_, "{broken");
    SettingsStore store(file_);
    store.load();

    for (const auto& p : taken) EXPECT_EQ(readFile(p), "earlier") << p;
    std::optional<fs::path> moved;
    // This pattern demands a further number after the time, so the five files created above cannot
    // match it.
    for (const auto& name : filesIn(dir_))
        if (std::regex_match(name.string(), std::regex(R"(settings\.json\.corrupt-\d{8}-\d{6}-\d+)"))) moved = name;
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(readFile(dir_ / *moved), "{broken");
}

TEST_F(SettingsStoreTest, UnreadableFileIsTreatedAsCorrupt) {
    fs::create_directory(file_);  // reading a directory fails even for root
    LogCapture log;
    SettingsStore store(file_);
    store.load();
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    // The save can only succeed if the load moved the directory out of the way, since a file
    // cannot replace a directory at the same path.
    store.setInt("a", 1);
    store.save();
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    SettingsStore reloaded(file_);
    reloaded.load();
    EXPECT_EQ(reloaded.getInt("a"), 1);
}

TEST_F(SettingsStoreTest, WriteFailureLogsOnceKeepsValuesAndRetriesLater) {
    // A regular file where the directory should be: unwritable even for root.
    fs::path blocker = dir_ / "blocker";
    writeFile(blocker, "");
    fs::path file = blocker / SettingsStore::kFileName;
    LogCapture log;
    {
        SettingsStore store(file);
        store.load();
        store.setString("language", "中文");
        // Three attempts fail in a row, this save and the two flushes, yet only one error is
        // logged, so repeated flushing does not flood the log.
        store.save();
        store.flushIfDirty();
        store.flushIfDirty();
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
        EXPECT_EQ(store.getString("language"), "中文");
        EXPECT_TRUE(store.dirty());

        // With the blocker gone, the path can be created, and the next flush succeeds because the
        // failed attempts left the store dirty.
        fs::remove(blocker);
        store.flushIfDirty();
        EXPECT_FALSE(store.dirty());
    }
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    SettingsStore reloaded(file);
    reloaded.load();
    EXPECT_EQ(reloaded.getString("language"), "中文");
}

// Version n of the file, as the writer child below produces it.
std::string payloadFor(int n) { return std::string(static_cast<std::size_t>(n) * 1500, static_cast<char>('a' + n % 26)); }

// Runs in the forked child and must not return, or the child would carry on with the parent's test
// run. It leaves through _exit, which skips destructors and exit handlers inherited from the
// parent.
[[noreturn]] void saveForever(const fs::path& file, int readyFd) {
    SettingsStore store(file);
    for (int n = 1;; ++n) {
        store.setInt("version", n);
        store.setString("payload", payloadFor(n));
        store.setFloat("half", static_cast<float>(n) * 0.5f);
        store.save();
        // Signals only after the first save has finished, so the parent never kills a writer
        // before a complete version of this round exists.
        if (n == 1) {
            char c = 1;
            if (write(readyFd, &c, 1) != 1) _exit(1);
        }
        // Bounds the loop in case the parent dies and never sends the kill.
        if (n > 100000) _exit(0);
    }
}

TEST_F(SettingsStoreTest, KillingAWriterAtAnyMomentLeavesAWholeVersion) {
    std::random_device rd;
    unsigned seed = rd();
    // The seed is printed with a failure, so the same delays can be drawn again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int round = 0; round < 8; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            saveForever(file_, fds[1]);
        }
        // The parent must close its write end; otherwise the read below would block forever if the
        // child died before sending its byte, instead of returning 0.
        close(fds[1]);
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        close(fds[0]);
        // Up to 30 ms of further saves, so the kill lands at a different point of the write in
        // each round.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so no write can still be under way when the file
        // is loaded.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Confirms that the signal ended the child; a normal exit would mean the round had not
        // interrupted anything.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        SettingsStore store(file_);
        store.load();
        ASSERT_EQ(log.count(LogLevel::Warning), 0) << "round " << round << ": " << log.lines()[0].text;
        // The writer counts from 1, so the fallback 0 stands for a missing key. The other two
        // values are then recomputed from this number, which shows that all three come from the
        // same save.
        int version = store.getInt("version", 0);
        ASSERT_GE(version, 1) << "round " << round;
        EXPECT_EQ(store.getString("payload"), payloadFor(version)) << "round " << round;
        EXPECT_EQ(store.getFloat("half"), static_cast<float>(version) * 0.5f) << "round " << round;
        // Loading also clears the temporary files that a killed writer leaves behind.
        EXPECT_EQ(filesIn(dir_), std::vector<fs::path>{SettingsStore::kFileName}) << "round " << round;
    }
}

// Sets or unsets environment variables for one scope.
class EnvironmentOverride {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Copied into a string, because the pointer from getenv may become invalid once the
        // variable changes. An empty optional records that the variable was unset, which differs
        // from set but empty.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvironmentOverride() {
        // Restores in reverse order, so if one name was set twice, its oldest saved value is
        // written last and remains.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
            else unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SettingsStoreDirectoryTest, DefaultDirectoryFollowsTheEnvironment) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The first variable wins and is used as it stands, even when relative. The second must be
    // absolute and gets "quillmoth" appended; if it is unset, empty or relative, the home
    // directory with ".config/quillmoth" is used.
    const Case cases[] = {
        {"/games/qm", "/xdg", "/home/p", "/games/qm"},
        {"relative/dir", nullptr, "/home/p", "relative/dir"},
        {nullptr, "/xdg", "/home/p", "/xdg/quillmoth"},
        {"", "/xdg", "/home/p", "/xdg/quillmoth"},          // empty counts as unset
        {nullptr, "", "/home/p", "/home/p/.config/quillmoth"},
        {nullptr, "not/absolute", "/home/p", "/home/p/.config/quillmoth"},
        {nullptr, nullptr, "/home/p", "/home/p/.config/quillmoth"},
    };
    for (const Case& c : cases) {
        // Created inside the loop, so the real environment is back before the next case starts.
        EnvironmentOverride env;
        env.set("QUILLMOTH_SETTINGS_DIR", c.own);
        env.set("XDG_CONFIG_HOME", c.xdg);
        env.set("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultDirectory(), fs::path(c.expected))
            << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

}  // namespace
}  // namespace qm
