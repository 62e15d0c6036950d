// The bot between the stages, through the real scene machine: it reads and
// turns the story's pages, starts a game from the title and the menu, leaves
// the game over and result pictures and declines to keep a replay, pressing
// the first player's keys as a player would.
#include <gtest/gtest.h>

#include <string>

#include "core/world.h"
#include "app/scene.h"
#include "autopilot/autopilot.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "replay/storage.h"
#include "screens/front.h"
#include "screens/replay_screen.h"
#include "story/story.h"
#include "support/scratch_dat.h"

namespace vm::autopilot {
namespace {

class BotScreens : public ::testing::Test {
   protected:
    void SetUp() override {
        dat_ = vmtest::MakeScratchDat("botscreens");
        plat::SetDatDir(dat_.c_str());
        ResetWorld();
        ResetReplayScreen();
        plat::SRand(3);
        StepScene();  // LoadAll, then the return to the title is due
    }
    void TearDown() override {
        ResetReplayScreen();
        plat::headless::ReleaseAll();
        plat::SetDatDir(VALTMIRE_DAT);
    }

    // One frame as the program runs it: the bot writes its keys, the input is
    // read, the scene steps.
    void Pass(Autopilot& bot) {
        bot.Drive();
        UpdateInput();
        StepScene();
    }

    // Passes until the scene is `scene`; the frames that took, or -1 when it
    // did not come within `limit`.
    int RunUntil(Autopilot& bot, int scene, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Pass(bot);
            if (g_game.scene == scene) return frame;
        }
        return -1;
    }

    std::string dat_;
};

struct StoryCase {
    const char* name;
    int stageIndex;
    int loadScene;
    int nextScene;  // where the chapter's end leads
};

// Each chapter is read through: the bot waits for every page to be typed out
// (never cutting one short with shot) and turns it, and the scene after the
// chapter comes. Without the bot a story waits for shot for ever.
TEST_F(BotScreens, ReadsEveryStoryPageAndTurnsIt) {
    const StoryCase cases[] = {
        {"stage 1 before the stage", 0, SCENE_STORY_LOAD_1, SCENE_STAGE_LOAD},
        {"stage 3 before the battle", 2, SCENE_STORY_LOAD_2, SCENE_BOSS_LOAD},
        {"stage 4 after the battle", 3, SCENE_STORY_LOAD_3, SCENE_STAGE_ADVANCE},
        {"the ending", 5, SCENE_STORY_LOAD_4, SCENE_RESULT},
    };
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Autopilot bot(1);
        bot.AnswerScreens(1);
        g_game.stageIndex = c.stageIndex;
        g_game.playerCount = 1;
        g_game.scene = c.loadScene;
        StepScene();  // loads the chapter
        ASSERT_NE(g_storyScript.records[0].text[0], 'X') << "the chapter has no page";
        int turns = 0;
        bool ended = false;
        // Far more than the longest chapter takes to type and read.
        for (int frame = 0; frame < 20000 && !ended; ++frame) {
            const bool complete = StoryPageComplete();
            const int line = g_storyPlayer.line;
            bot.Drive();
            if (!complete) {
                char keys[256];
                plat::GetHitKeyStateAll(keys);
                ASSERT_EQ(keys[KeysOf(0).shot], 0) << "shot pressed on a page still typed, frame " << frame;
            }
            UpdateInput();
            StepScene();
            if (complete && g_storyPlayer.line != line) ++turns;
            ended = g_game.scene == c.nextScene;
        }
        EXPECT_TRUE(ended) << "still in scene " << g_game.scene << " after " << turns << " page(s)";
        EXPECT_GT(turns, 0);
        plat::headless::ReleaseAll();
    }
}

// From the title the bot starts a game for the players it was given: the
// first story begins with that many players.
TEST_F(BotScreens, StartsAGameFromTheTitleWithItsPlayers) {
    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        ResetWorld();
        StepScene();
        Autopilot bot(1);
        bot.AnswerScreens(players);
        // The title fades in over 128 frames and the menu over 64; both wait
        // for a press (the menu's demo only after 1800 frames).
        ASSERT_GT(RunUntil(bot, SCENE_STORY_1, 1500), 0) << "stuck in scene " << g_game.scene;
        EXPECT_EQ(g_game.playerCount, players);
        plat::headless::ReleaseAll();
    }
}

// The game over and result pictures would give way by themselves after 600
// frames; the bot presses shot well before.
TEST_F(BotScreens, LeavesTheGameOverAndResultPictures) {
    for (int scene : {SCENE_GAME_OVER, SCENE_RESULT}) {
        SCOPED_TRACE(scene);
        Autopilot bot(1);
        bot.AnswerScreens(1);
        g_game.scene = scene;
        const int frames = RunUntil(bot, SCENE_TITLE, 600);
        EXPECT_GT(frames, 0) << "still in scene " << g_game.scene;
        EXPECT_LT(frames, 400);
        plat::headless::ReleaseAll();
    }
}

// "Keep the replay?" is answered "No": the game goes on to the title and
// nothing is kept.
TEST_F(BotScreens, DeclinesToKeepTheReplay) {
    Autopilot bot(1);
    bot.AnswerScreens(1);
    replay::ReplayData game;
    game.date = 1;
    AskToKeepReplay(game);
    ASSERT_TRUE(KeepQuestionShown());
    ASSERT_GT(RunUntil(bot, SCENE_TITLE, 300), 0) << "still in scene " << g_game.scene;
    EXPECT_FALSE(KeepQuestionShown());
    for (const replay::ListedReplay& r : replay::ListReplays()) EXPECT_FALSE(r.kept);
}

// Without AnswerScreens (the menu's demo) the bot leaves the screens alone:
// the title stays until its picture gives way by itself.
TEST_F(BotScreens, LeavesTheScreensAloneUnlessAsked) {
    Autopilot bot(1);
    EXPECT_EQ(RunUntil(bot, SCENE_MENU, 590), -1);
}

}  // namespace
}  // namespace vm::autopilot
