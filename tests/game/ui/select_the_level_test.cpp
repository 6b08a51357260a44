#include "game/ui/select_the_level.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/ui_text.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/ui/menu_run.h"

namespace qm {
namespace {

std::string completeList(int trueCount, int size = 31) {
    std::string s;
    for (int i = 0; i < size; ++i) s += std::string(i ? "|" : "") + (i < trueCount ? "True" : "False");
    return s;
}

std::string settings(int nowLevel, const std::string& complete) {
    return R"({"floats": {"version": 1.4}, "ints": {"language": 0, "nowlevel": )" + std::to_string(nowLevel) +
           R"(}, "strings": {"CompleteLevel": ")" + complete + R"("}})";
}

struct LevelSelectionTest : ::testing::Test {
    std::unique_ptr<test::MenuRun> run;
    selectTheLevel* selector = nullptr;

    void open(int nowLevel, const std::string& complete = completeList(0)) {
        run = std::make_unique<test::MenuRun>(settings(nowLevel, complete));
        run->pastSplash();
        run->key("return");  // Start
        selector = &run->get<selectTheLevel>("Menu/SelectLevel/Selector");
        ASSERT_EQ(run->panel(), "SelectLevel");
    }
    float x(int k) { return selector->card(k)->transform().localPosition().x; }
    // The next frame polls the scroll input.
    void pollDue() { selector->tempTime = run->world().time().time() - 1.1f; }
    void hold(const char* key, int frames) {
        run->devices().setKey(key, true);
        run->frames(frames);
        run->devices().setKey(key, false);
    }
};

TEST(PercentTextTest, OneDigitAfterThePoint) {
    EXPECT_EQ(selectTheLevel::PercentText(10, 31), "32.3%");
    EXPECT_EQ(selectTheLevel::PercentText(0, 31), "0.0%");
    EXPECT_EQ(selectTheLevel::PercentText(31, 31), "100.0%");
    EXPECT_EQ(selectTheLevel::PercentText(1, 31), "3.2%");
}

TEST_F(LevelSelectionTest, CardsRestAroundTheLastReachedLevelWithThePercentageAndTheClearedMark) {
    // A list longer than 31 entries: the extra marks do not count.
    open(3, completeList(10) + "|True|True");
    EXPECT_EQ(run->get<UiText>("Menu/SelectLevel/Selector/Content/Percent").text, "32.3%");
    EXPECT_EQ(selector->currentIndex, 3);
    EXPECT_FLOAT_EQ(x(3), -270.0f);
    EXPECT_FLOAT_EQ(x(4), 210.0f);
    EXPECT_FLOAT_EQ(x(0), -1710.0f);
    EXPECT_TRUE(run->find("Menu/SelectLevel/Selector/Content/Cleared").activeSelf());  // level 3 of the first 10
}

TEST_F(LevelSelectionTest, ScrollingPollsOncePerDelayAndSnapsToWholePositions) {
    open(9, completeList(10));
    pollDue();
    hold("right", 1);
    EXPECT_EQ(selector->currentIndex, 10);
    EXPECT_EQ(We::theM->nowLevel, 10);
    EXPECT_FALSE(run->find("Menu/SelectLevel/Selector/Content/Cleared").activeSelf());
    hold("right", 30);  // held, but the next poll is a second later
    EXPECT_EQ(selector->currentIndex, 10);
    run->frames(120);
    EXPECT_FALSE(selector->moving);
    EXPECT_EQ(selector->direct, 0);
    for (int k = 0; k < selector->cardCount(); ++k) EXPECT_EQ(x(k), std::round(x(k))) << k;
    EXPECT_FLOAT_EQ(x(10), -270.0f);
    EXPECT_FLOAT_EQ(x(11), 210.0f);

    // A swipe to the right goes back one level at the next poll.
    selector->Drag(35.0f);
    pollDue();
    run->frames(1);
    EXPECT_EQ(selector->currentIndex, 9);
    EXPECT_EQ(selector->direction, 0);
}

TEST_F(LevelSelectionTest, PushingLeftOnTheFirstLevelDoesNothingButUsesThePoll) {
    open(0);
    pollDue();
    hold("left", 1);
    EXPECT_EQ(selector->currentIndex, 0);
    EXPECT_FALSE(selector->moving);
    hold("right", 30);  // within a second of that poll
    EXPECT_EQ(selector->currentIndex, 0);
    hold("right", 32);  // a second after the push on the left
    EXPECT_EQ(selector->currentIndex, 1);
}

TEST_F(LevelSelectionTest, ARemainderBelowOneSnapsEveryCardHalvesToTheEvenNeighbour) {
    open(1);
    // Scrolling towards the next level, the highlighted card 0.25 short of its place; the
    // cards after it a quarter more off.
    const float at[] = {-269.75f, 210.75f, 691.75f};
    for (int k = 1; k <= 3; ++k) {
        Vec3 p = selector->card(k)->transform().localPosition();
        selector->card(k)->transform().setLocalPosition({at[k - 1], p.y, p.z});
    }
    selector->direct = 1;
    selector->moving = true;
    run->frames(1);
    EXPECT_FLOAT_EQ(x(1), -270.0f);
    EXPECT_FLOAT_EQ(x(2), 210.0f);  // 210.5
    EXPECT_FLOAT_EQ(x(3), 692.0f);  // 691.5
    EXPECT_TRUE(selector->moving);
    run->frames(1);
    EXPECT_FALSE(selector->moving);
    EXPECT_EQ(selector->direct, 0);
}

}  // namespace
}  // namespace qm
