// The tutorial played as a player would, headless as `quillmoth sim --scene 0` plays it: from
// the main menu's tutorial button through every hint to the end, then back to the menu; and
// a new game from the menu down through the sky into level 1. Each cue waits for something
// the trace shows (the menu's focus, the next hint) and then plays its events, counted in
// frames from there, so the script follows the course whatever its timing: the run is
// played again from the start, with fresh stored settings, once each cue has been found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_runs.h"
#include "support/temp_dir.h"

namespace {

using Json = nlohmann::json;

struct Cue {
    std::string what;
    std::function<bool(const Json&)> when;
    Json events;  // frames counted from the frame of the cue's step
};

struct CuedRun {
    std::vector<Json> trace;
    std::vector<int> cueSteps;
};

std::vector<Json> playMenu(const Json& events, long long frames) {
    qm::test::TempDir dir;
    // A player signed in already: no sign-in dialog takes the menu's focus.
    dir.write("settings/profile.json",
              R"({"player": {"id": "local", "name": "Tester", "signedIn": true}, "achievements": []})");
    qm::SimOptions options;
    options.scene = "0";
    options.frames = frames;
    options.strict = true;
    options.inputScript = dir.write("input.json", Json{{"events", events}}.dump()).string();
    options.settingsDir = (dir.path() / "settings").string();
    return qm::test::runTrace(options);
}

// The frame whose physics step wrote `line` (60 frames a second; play unpaused so far).
int frameOf(const Json& line) { return static_cast<int>(std::lround(line["time"].get<double>() * 60.0)); }

CuedRun playCues(const std::vector<Cue>& cues, long long tail) {
    Json events = Json::array();
    CuedRun run;
    int from = 0;
    int lastFrame = 0;
    for (const Cue& cue : cues) {
        run.trace = playMenu(events, lastFrame + 2400);
        int step = -1;
        for (int i = from; i < static_cast<int>(run.trace.size()) && step < 0; ++i)
            if (cue.when(run.trace[static_cast<std::size_t>(i)])) step = i;
        if (step < 0) {
            ADD_FAILURE() << "never seen: " << cue.what;
            return run;
        }
        run.cueSteps.push_back(step);
        const int base = frameOf(run.trace[static_cast<std::size_t>(step)]);
        for (Json e : cue.events) {
            e["frame"] = base + e["frame"].get<int>();
            lastFrame = std::max(lastFrame, e["frame"].get<int>());
            events.push_back(e);
        }
        from = step;
    }
    run.trace = playMenu(events, lastFrame + tail);
    return run;
}

Json axis(int frame, const char* name, float value) { return {{"frame", frame}, {"axis", name}, {"value", value}}; }
Json button(int frame, const char* name, bool down) { return {{"frame", frame}, {"button", name}, {"down", down}}; }
Json key(int frame, const char* name, bool down) { return {{"frame", frame}, {"key", name}, {"down", down}}; }
Json click(int frame, int x, int y) {
    return Json::array({{{"frame", frame}, {"pointer", {x, y}}, {"down", true}},
                        {{"frame", frame + 2}, {"pointer", {x, y}}, {"down", false}}});
}
Json tap(int frame, const char* keyName) { return Json::array({key(frame, keyName, true), key(frame + 2, keyName, false)}); }
Json press(int frame, const char* name, int frames) {
    return Json::array({button(frame, name, true), button(frame + frames, name, false)});
}
Json events(std::initializer_list<Json> parts) {
    Json out = Json::array();
    for (const Json& p : parts) {
        if (p.is_array())
            for (const Json& e : p) out.push_back(e);
        else
            out.push_back(p);
    }
    return out;
}

bool homeOnStart(const Json& l) { return l["scene"] == 0 && l["focus"] == "Menu/Home/Start"; }
std::function<bool(const Json&)> hintShown(int h) {
    return [h](const Json& l) { return l["scene"] == 2 && l["hint"] == h; };
}

// Home takes presses once its panel has opened, a little after it has the focus. Each
// gesture plays 1.6 to 2.4 s with the player held; the moves come a little after.
// Points 3, 5 and 7 stop the hints (hint 0) with a text and no gesture.
std::vector<Cue> tutorialCues() {
    return {
        {"Home with the focus on Start", homeOnStart, events({tap(40, "down"), tap(60, "return")})},
        {"hint 1 (walk left)", hintShown(1), events({axis(160, "MoveRL", -1), axis(220, "MoveRL", 0)})},
        {"hint 2 (walk right)", hintShown(2), events({axis(160, "MoveRL", 1), axis(220, "MoveRL", 0)})},
        {"hint 3 (crouch)", hintShown(3), events({button(160, "Crouch", true)})},
        // Crawling through the tunnel to point 1.
        {"hint 4 (crawl)", hintShown(4), events({axis(170, "MoveRL", 1)})},
        // Up, and over the log to point 2.
        {"hint 5 (hop over the log)", hintShown(5), events({button(170, "Crouch", false), press(180, "Jump", 22)})},
        // A run-up, then a slide under the low rock, past point 3 on to point 4.
        {"hint 6 (slide)", hintShown(6),
         events({axis(60, "MoveRL", 0), axis(170, "MoveRL", 1), button(185, "Crouch", true), button(215, "Crouch", false)})},
        // A double jump onto the high ledge (point 5), then off its far side to point 6.
        {"hint 7 (double jump)", hintShown(7), events({press(170, "Jump", 20), press(196, "Jump", 20)})},
        // Hint 8's tap goes straight on to hint 9: standing on the thin branch, down through it.
        {"hint 9 (drop through)", hintShown(9),
         events({axis(10, "MoveRL", 0), button(150, "Crouch", true), press(165, "Jump", 10), button(190, "Crouch", false)})},
        // In the hollow under the branch, the hints over: pause, and the pause panel's menu button.
        {"the end of the hints", [](const Json& l) { return l["scene"] == 2 && l["hint"] == 0 && l["pos"][1] < 0.0f; },
         events({tap(60, "escape"), click(100, 640, 460)})},
    };
}

TEST(TutorialScenario, PlayedFromTheMenuThroughEveryHintToItsEndAndBackToTheMenu) {
    const std::vector<Cue> cues = tutorialCues();
    const CuedRun run = playCues(cues, 400);
    ASSERT_EQ(run.cueSteps.size(), cues.size());
    const std::vector<Json>& t = run.trace;
    std::vector<int> hints;
    bool crouched = false;
    bool crawled = false;
    bool slid = false;
    for (const Json& l : t) {
        if (l["scene"] != 2) {
            EXPECT_EQ(l["hint"], -1) << l["step"];
            continue;
        }
        const int h = l["hint"].get<int>();
        if (h != 0 && (hints.empty() || hints.back() != h)) hints.push_back(h);
        crouched = crouched || l["sprite"] == "CrouchIdle";
        crawled = crawled || l["sprite"] == "Crouch";
        slid = slid || l["module"] == "Slide";
    }
    // Every hint once, in order; the moves they teach made.
    EXPECT_EQ(hints, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(crouched);
    EXPECT_TRUE(crawled);
    EXPECT_TRUE(slid);
    EXPECT_EQ(t.back()["scene"], 0);
    EXPECT_EQ(t.back()["panel"], "Home");
}

TEST(TutorialScenario, ANewGameFromTheMenuFallsThroughTheSkyLandsInLevelOneAndGetsControl) {
    const std::vector<Cue> cues{
        {"Home with the focus on Start", homeOnStart, events({tap(40, "return")})},
        // Pushing right from the game scene's first step: nothing comes of it in the sky.
        {"the game scene", [](const Json& l) { return l["scene"] == 1; }, events({axis(0, "MoveRL", 1)})},
    };
    const CuedRun run = playCues(cues, 1500);
    ASSERT_EQ(run.cueSteps.size(), cues.size());
    const std::vector<Json>& t = run.trace;
    // High in the sky with no level current, then down the cliff into level 1.
    const Json& first = t[static_cast<std::size_t>(run.cueSteps.back())];
    EXPECT_EQ(first["sky"], "opening");
    EXPECT_EQ(first["level"], -1);
    EXPECT_GT(first["pos"][1].get<float>(), 90.0f);
    int landed = -1;
    for (int i = run.cueSteps.back(); i < static_cast<int>(t.size()) && landed < 0; ++i) {
        const Json& l = t[static_cast<std::size_t>(i)];
        ASSERT_EQ(l["scene"], 1);
        if (l["sky"] == "opening") {
            // Steered by the flight, the player's push ignored: never past the sky's edge.
            EXPECT_LE(l["pos"][0].get<float>(), 14.0f) << l["step"];
        } else {
            landed = i;
        }
    }
    ASSERT_GT(landed, 0) << "the flight never ended";
    EXPECT_EQ(t[static_cast<std::size_t>(landed)]["level"], 0);
    EXPECT_TRUE(t[static_cast<std::size_t>(landed)]["grounded"].get<bool>());
    // The player's push carries the character on once the flight has handed over.
    const Json& later = t[static_cast<std::size_t>(landed) + 10];
    EXPECT_EQ(later["move"][0].get<float>(), 1.0f);
    EXPECT_GT(later["pos"][0].get<float>(), t[static_cast<std::size_t>(landed)]["pos"][0].get<float>());
}

}  // namespace
