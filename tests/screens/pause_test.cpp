#include "screens/pause.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/world.h"
#include "input/input.h"
#include "player/lives.h"
#include "player/player.h"
#include "support/frame_input.h"
#include "support/records.h"

namespace vm {
namespace {

using testing::Player;
using testing::ReleaseAllInput;
using testing::SetHeld;

class PauseScreens : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        g_players[1].padIndex = 1;
        g_players[0].continues = 1;
    }
    template <typename Scene>
    void Frame(Scene scene, int ButtonMap::*entry = nullptr, int pad = 0) {
        if (entry != nullptr) SetHeld(pad, entry, 1);
        scene();
        ReleaseAllInput();
    }
};

TEST_F(PauseScreens, PauseCursorWrapsAndTheChoiceIsTaken) {
    g_game.scene = SCENE_PAUSE_STAGE;
    Frame(PauseStageScene, &ButtonMap::up);  // up on the first item selects the last
    EXPECT_EQ(g_stagePause.cursor, 1);
    EXPECT_EQ(g_bossPause.cursor, 0);  // each pause has its own cursor
    Frame(PauseStageScene, &ButtonMap::down, 1);
    EXPECT_EQ(g_stagePause.cursor, 0);
    Frame(PauseStageScene, &ButtonMap::down);
    Frame(PauseStageScene, &ButtonMap::shot);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    EXPECT_EQ(g_stagePause.cursor, 0);

    g_game.scene = SCENE_PAUSE_BOSS;
    Frame(PauseBossScene, &ButtonMap::shot, 1);
    EXPECT_EQ(g_game.scene, SCENE_BOSS);
}

TEST_F(PauseScreens, PauseAgainResumesWhateverTheCursorIsOn) {
    g_game.scene = SCENE_PAUSE_STAGE;
    g_stagePause.cursor = 1;
    Frame(PauseStageScene, &ButtonMap::pause);
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
    // The second player's pause entry does not.
    g_game.scene = SCENE_PAUSE_STAGE;
    Frame(PauseStageScene, &ButtonMap::pause, 1);
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_STAGE);
}

TEST_F(PauseScreens, OnlyTheFirstPadAnswersTheContinueQuestion) {
    g_game.scene = SCENE_CONTINUE_STAGE;
    Frame(ContinueStageScene, &ButtonMap::shot, 1);
    EXPECT_EQ(g_game.scene, SCENE_CONTINUE_STAGE);
    Frame(ContinueStageScene, &ButtonMap::down, 1);
    EXPECT_EQ(g_continue.cursor, 0);
    Frame(ContinueStageScene, &ButtonMap::shot);
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
}

// In a two-player game the question comes up when a player loses the last
// life while the partner is already out of play; it is that player's question.
TEST_F(PauseScreens, TheAskedPlayerSeesItsOwnContinuesAndAnswersWithItsOwnPad) {
    struct Case {
        int asked;           // the record that loses its last life
        int askedContinues;  // before the lives check takes one
        int otherContinues;
        int shown;  // the number in "残り%d回コンティニューできます"
    };
    const Case cases[] = {
        {1, 2, 0, 2},  // the first player left play; the second is asked
        {0, 3, 1, 3},  // the second player left play; the first is asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("asked player " + std::to_string(c.asked));
        SetUp();
        g_game.scene = SCENE_STAGE;
        g_game.playerCount = 2;
        PlayerRecord& asked = g_players[c.asked];
        PlayerRecord& other = g_players[1 - c.asked];
        g_players[0].padIndex = 0;
        g_players[1].padIndex = 1;
        other.lifeState = 0;
        other.continues = c.otherContinues;
        Player(asked).LastLifeJustLost().Continues(c.askedContinues);
        LivesCheck();
        ASSERT_EQ(g_game.scene, SCENE_CONTINUE_STAGE);

        EXPECT_EQ(&ContinueAskedPlayer(), &asked);
        EXPECT_EQ(ContinuesLeftShown(ContinueAskedPlayer()), c.shown);
        // The other pad neither moves the cursor nor answers.
        const int otherPad = 1 - c.asked;
        Frame(ContinueStageScene, &ButtonMap::down, otherPad);
        EXPECT_EQ(g_continue.cursor, 0);
        Frame(ContinueStageScene, &ButtonMap::shot, otherPad);
        EXPECT_EQ(g_game.scene, SCENE_CONTINUE_STAGE);
        // The asked player's pad does both.
        Frame(ContinueStageScene, &ButtonMap::down, c.asked);
        EXPECT_EQ(g_continue.cursor, 1);
        Frame(ContinueStageScene, &ButtonMap::up, c.asked);
        EXPECT_EQ(g_continue.cursor, 0);
        Frame(ContinueStageScene, &ButtonMap::shot, c.asked);
        EXPECT_EQ(g_game.scene, SCENE_STAGE);
    }
}

TEST_F(PauseScreens, NoIsTakenOnlyOnceTheQuestionHasBeenUpSixtyFourFrames) {
    g_game.scene = SCENE_CONTINUE_BOSS;
    Frame(ContinueBossScene, &ButtonMap::down);
    EXPECT_EQ(g_continue.cursor, 1);
    Frame(ContinueBossScene, &ButtonMap::down);  // the two answers alternate
    EXPECT_EQ(g_continue.cursor, 0);
    Frame(ContinueBossScene, &ButtonMap::up);
    EXPECT_EQ(g_continue.cursor, 1);
    Frame(ContinueBossScene, &ButtonMap::shot);  // too early: the question stays
    EXPECT_EQ(g_game.scene, SCENE_CONTINUE_BOSS);
    while (g_continue.frame < 64) Frame(ContinueBossScene);
    Frame(ContinueBossScene, &ButtonMap::shot);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    EXPECT_EQ(g_continue.frame, 0);

    // After leaving to the title the next question starts on "はい" again.
    g_game.scene = SCENE_CONTINUE_BOSS;
    Frame(ContinueBossScene);
    EXPECT_EQ(g_continue.cursor, 0);
}

TEST_F(PauseScreens, GameOverLastsTenSecondsAndIgnoresTheSecondPad) {
    g_game.scene = SCENE_GAME_OVER;
    int frames = 0;
    while (g_game.scene == SCENE_GAME_OVER && frames < 1000) {
        Frame(GameOverScene, &ButtonMap::shot, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 601);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    g_game.scene = SCENE_GAME_OVER;
    Frame(GameOverScene, &ButtonMap::shot);
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
}

}  // namespace
}  // namespace vm
