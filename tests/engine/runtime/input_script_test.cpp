/*
 * Loads input scripts from JSON and checks when their events run and how bad ones are refused.
 * RecordingHooks adds a \"note\" event to the engine's own, whose handler writes down the frame
 * and number it was run with. The ordering test steps through frames and compares that record; the
 * other loads broken files and compares the error text.
 */
#include "engine/runtime/input_script.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime_hooks.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace qm {
namespace {

// The engine's events plus one that records which event ran at which frame.
struct RecordingHooks {
    RuntimeHooks hooks;
    std::vector<std::pair<std::int64_t, int>> applied;
    // The handler is not told the frame, so the test loop counts in this very field.
    std::int64_t frame = 0;

    // The handler captures this, so an object of this type must stay where it was built; a copy's
    // hooks would still write to the original.
    RecordingHooks() {
        registerEngine(hooks);
        // The last entry names a further key the event may carry: a \"comment\" passes in the
        // ordering test, where other extra keys are refused as unknown.
        hooks.scriptEvents.push_back({"note",
                                      [this](World&, const nlohmann::json& e, std::string&) {
                                          applied.emplace_back(frame, e["note"].get<int>());
                                          return true;
                                      },
                                      nullptr,
                                      {"comment"}});
    }
};

TEST(InputScriptTest, EventsApplyAtTheirFrameInFileOrderWhateverTheirOrderInTheFile) {
    RecordingHooks r;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.loadJson(nlohmann::json::parse(R"({"events": [
        {"frame": 9, "note": 1}, {"frame": 2, "note": 2}, {"frame": 9, "note": 3, "comment": "second at 9"},
        {"frame": 2, "note": 4}, {"frame": 0, "note": 5}]})"),
                                "s.json", r.hooks, error))
        << error;
    auto world = test::makeWorld();
    for (r.frame = 0; r.frame < 12; ++r.frame) script.applyFrame(*world, r.frame, r.hooks);
    // Sorted by frame, but ties keep their file order: notes 1 and 3 both sit at frame 9 and run
    // in that order, although frame 2 stands between them in the file.
    EXPECT_EQ(r.applied, (std::vector<std::pair<std::int64_t, int>>{{0, 5}, {2, 2}, {2, 4}, {9, 1}, {9, 3}}));
}

TEST(InputScriptTest, BadScriptsAreRefusedWithTheFileAndPlace) {
    RecordingHooks r;
    struct Case {
        const char* text;
        const char* expected;
    };
    // The big numbers fail at different stages: 1e400 overflows a double and stops the parser,
    // while 1e300 and 1e39 parse but exceed a float. 18446744073709551615 is too large for a
    // signed 64-bit frame number.
    const Case cases[] = {
        {R"({"events": [{"frame": 0, "axis": "MoveRL", "value": 1e400}]})",
         "s.json: /events/0/value: malformed JSON: number overflow parsing '1e400'"},
        {R"({"events": [{"frame": 0, "axis": "MoveRL", "value": 1e300}]})",
         "s.json: /events/0: an axis event needs a number \"value\""},
        {R"({"events": [{"frame": 0, "axis": "MoveRL", "value": 1, "vaule": 2}]})",
         "s.json: /events/0/vaule: unknown key for a \"axis\" event"},
        {R"({"events": [{"frame": 0, "button": "Jump", "down": true, "axis": "MoveRL"}]})",
         "s.json: /events/0/button: unknown key for a \"axis\" event"},
        {R"({"events": [{"frame": 0, "note": 1, "joystick": [0, 1]}]})",
         "s.json: /events/0/note: unknown key for a \"joystick\" event"},
        {R"({"events": [{"frame": -1, "note": 1}]})", "s.json: /events/0/frame: expected a frame number from 0"},
        {R"({"events": [{"frame": 1.5, "note": 1}]})", "s.json: /events/0/frame: expected a frame number from 0"},
        {R"({"events": [{"frame": 18446744073709551615, "note": 1}]})",
         "s.json: /events/0/frame: expected a frame number from 0"},
        {R"({"events": [{"frame": 0, "joystick": [0, 1e39]}]})", "s.json: /events/0: \"joystick\" must be [x, y]"},
        {R"({"events": [], "speed": 2})", "s.json: /speed: unknown key"},
        {R"({"events": [{"frame": 0, "axis": "MoveRL", "value": 1}, {"frame": 1, "wiggle": 1}]})",
         "s.json: /events/1: unknown event"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        auto file = dir.write("s.json", c.text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.load(file, r.hooks, error)) << c.text;
        // A substring search, because the file's scratch folder may come before its name in the
        // message.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // A refused script keeps no events, not even the good first one of the last case.
        EXPECT_EQ(script.size(), 0u);
    }
}

}  // namespace
}  // namespace qm
