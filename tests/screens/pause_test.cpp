#include "screens/pause.h"

#include <gtest/gtest.h>

#include "app/game_state.h"
#include "input/input.h"
#include "player/player.h"
#include "support/frame_input.h"

namespace vm {
namespace {

using testing::ReleaseAllInput;
using testing::SetHeld;

class PauseScreens : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetPauseScreens();
        ReleaseAllInput();
        SetDefaultButtonMaps();
        g_game = GameState{};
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
