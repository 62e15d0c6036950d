// The replay screen's question after a game and the dates of its list.
#include "screens/replay_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "support/frame_input.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

// Japanese keeps the year first; English names the month, the day without
// a leading zero, as a player there writes it.
TEST(ReplayDates, EachLanguageWritesTheDateItsOwnWay) {
    const struct {
        int year, month, day, hour, minute;
        const char* japanese;
        const char* english;
    } cases[] = {
        {2026, 12, 14, 21, 5, "2026/12/14 21:05", "14 Dec 2026 21:05"},
        {2027, 1, 3, 0, 0, "2027/01/03 00:00", "3 Jan 2027 00:00"},
        {2026, 5, 31, 9, 59, "2026/05/31 09:59", "31 May 2026 09:59"},
    };
    for (const auto& c : cases) {
        std::tm tm{};
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.month - 1;
        tm.tm_mday = c.day;
        tm.tm_hour = c.hour;
        tm.tm_min = c.minute;
        SetLanguage(Language::Japanese);
        EXPECT_EQ(ReplayDateText(tm), c.japanese);
        SetLanguage(Language::English);
        EXPECT_EQ(ReplayDateText(tm), c.english);
    }
    SetLanguage(Language::Japanese);
}

class KeepQuestionTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        ResetReplayScreen();
        ClearAssets();
        ResetSound();
    }
    void TearDown() override {
        ResetReplayScreen();
        ResetWorld();
    }
    // One frame of the scene, with the shot pressed in it when asked.
    static void Frame(bool shot = false) {
        ReleaseAllInput();
        if (shot) SetHeld(0, &ButtonMap::shot, 1);
        ReplayListScene();
    }
    // Frames until the scene leaves the question, at most `limit`; the
    // shot is pressed every `every` frames (0: never). Returns the frames run.
    static int FramesToAnswer(int every, int limit) {
        for (int f = 1; f <= limit; ++f) {
            Frame(every > 0 && f % every == 0);
            if (g_game.scene != SCENE_REPLAY_LIST) return f;
        }
        return -1;
    }
};

// A game lost by declining to continue first shows the game-over picture:
// presses while it is up never answer the question behind it, however fast
// they come; after a game ended any other way, the question answers once it
// has been up a moment.
TEST_F(KeepQuestionTest, ADeclinedGameShowsGameOverFirstAndNoEarlyPressAnswers) {
    const struct {
        GameEnd end;
        int earliest;  // no answer before this frame
    } cases[] = {{GameEnd::Other, 20}, {GameEnd::GameOver, 20}, {GameEnd::Declined, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        ResetReplayScreen();
        AskToKeepReplay(replay::ReplayData{}, c.end);
        ASSERT_EQ(g_game.scene, SCENE_REPLAY_LIST);
        const int answered = FramesToAnswer(2, 400);
        EXPECT_GE(answered, c.earliest);
        EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE) << "answered \"no\", the cursor's start";
    }
    // Left alone, the picture gives way to the question, which waits.
    ResetReplayScreen();
    g_game.scene = SCENE_TITLE;
    AskToKeepReplay(replay::ReplayData{}, GameEnd::Declined);
    EXPECT_EQ(FramesToAnswer(0, 600), -1);
    Frame(true);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
}

}  // namespace
}  // namespace vm
