#include "app/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/world.h"
#include "app/main_loop.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/player.h"
#include "practice/practice.h"
#include "screens/front.h"
#include "screens/records.h"
#include "support/frame_input.h"
#include "support/scratch_dat.h"
#include "support/scratch_dir.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool LastPlayedHas(int id) {
    return std::find(g_sound.lastPlayed, g_sound.lastPlayed + g_sound.lastPlayedCount, id) !=
           g_sound.lastPlayed + g_sound.lastPlayedCount;
}

// Runs the real LoadAll once against the assembled content, so that the
// scenes below see real sounds and music, and the shipped settings and
// records (a copy: whatever a player saved in the build's dat/ stays out).
class Scenes : public ::testing::Test {
   protected:
    static inline std::string dat_;
    static void SetUpTestSuite() {
        dat_ = vmtest::MakeScratchDat("scenes");
        plat::SetDatDir(dat_.c_str());
        ResetWorld();
        StepScene();  // scene 0: LoadAll
    }
    void SetUp() override {
        plat::SetDatDir(dat_.c_str());
        testing::ReleaseAllInput();
        ResetFrontScreens();
    }
    void TearDown() override { plat::SetDatDir(VALTMIRE_DAT); }
};

TEST_F(Scenes, LoadAllRunsOnceAndHandsOverToTheTitleReset) {
    // SetUpTestSuite ran scene 0.
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    EXPECT_EQ(g_buttonMap[0].shot, 4);  // the shipped settings keep the default buttons
    EXPECT_EQ(g_buttonMap[1].pause, 10);
}

TEST_F(Scenes, MusicControlSeesTheSceneTheHandlerJustStored) {
    g_game.scene = SCENE_RESET_TO_TITLE;
    g_musicState = 9;
    StepScene();
    // ResetToTitle stored the title and reset the music; the same frame's
    // epilogue already loaded the title piece.
    EXPECT_EQ(g_game.scene, SCENE_TITLE);
    EXPECT_EQ(g_game.stageIndex, 0);
    EXPECT_EQ(g_musicState, 1);
    EXPECT_STREQ(g_sound.bgmName, "ttl");
    EXPECT_EQ(plat::CheckSoundMem(g_sound.bgmHandle), 0);  // the title itself is silent
}

TEST_F(Scenes, TheTitleResetAndANewGameLeaveNoBossOfAnEarlierBattle) {
    // A battle left behind (the game ended during it): a fighting boss with a
    // live bullet, which would still be drawn and would still kill.
    for (const int scene : {SCENE_RESET_TO_TITLE, SCENE_START_GAME}) {
        SCOPED_TRACE(scene);
        g_bosses[1].state = kBossFighting;
        g_bosses[1].shooters[2].state = 1;
        g_bosses[1].shooters[2].bullets[40].active = 1;
        g_game.scene = scene;
        StepScene();
        EXPECT_EQ(g_bosses[1].state, kBossEmpty);
        EXPECT_EQ(g_bosses[1].shooters[2].state, 0);
        EXPECT_EQ(g_bosses[1].shooters[2].bullets[40].active, 0);
    }
}

TEST_F(Scenes, RequestsArePlayedAtTheEndOfTheirOwnFrameOnly) {
    // A request left over from an earlier frame is cleared before the handler.
    g_game.scene = 3;  // no handler
    RequestSe(20);
    StepScene();
    EXPECT_EQ(g_sound.lastPlayedCount, 0);
    EXPECT_EQ(g_game.scene, 3);  // a scene without a handler stays where it is

    // A request made by the handler is played by the same frame's epilogue.
    g_game.scene = SCENE_MENU;
    g_menu.phase = 1;
    testing::SetHeld(0, &ButtonMap::down, 1);
    StepScene();
    EXPECT_TRUE(LastPlayedHas(18));
    testing::ReleaseAllInput();
    StepScene();
    EXPECT_FALSE(LastPlayedHas(18));
}

TEST_F(Scenes, TheExitSceneEndsTheLoopWithoutTheEpilogue) {
    g_game.scene = SCENE_EXIT;
    g_sound.lastPlayedCount = -1;  // the sound-effect player would reset this
    StepScene();
    EXPECT_TRUE(ExitRequested());
    EXPECT_EQ(g_sound.lastPlayedCount, -1);
}

// Stage advance: which stage or ending follows, and which flags and record
// files it writes.
class StageAdvanceTest : public ::testing::Test {
   protected:
    fs::path dir;
    void SetUp() override {
        dir = vmtest::ScratchDir("stage_advance");
        fs::remove_all(dir);
        fs::create_directories(dir / "control");
        plat::SetDatDir(dir.c_str());
        ResetWorld();
        g_game.scene = SCENE_STAGE_ADVANCE;
    }
    void TearDown() override { plat::SetDatDir(VALTMIRE_DAT); }
};

TEST_F(StageAdvanceTest, ChoosesTheNextStageOrTheEnding) {
    struct Case {
        int stageIndex, playerCount, continues1P, continues2P;
        int nextStage, nextScene;
        int flagEX, flagS, flagA, extra;
    };
    const Case cases[] = {
        {0, 1, 3, 0, 1, SCENE_STORY_LOAD_1, 0, 0, 0, 0},  {3, 2, 0, 0, 4, SCENE_STORY_LOAD_1, 0, 0, 0, 0},
        {4, 1, 3, 0, 5, SCENE_STORY_LOAD_1, 0, 0, 0, 0},  // no continue used: on to stage 5
        {4, 2, 2, 3, 5, SCENE_STORY_LOAD_1, 0, 0, 0, 0},  // either player counts
        {4, 2, 2, 1, 4, SCENE_STORY_LOAD_4, 0, 0, 1, 0},  // everyone continued: ending A
        {5, 1, 3, 0, 5, SCENE_STORY_LOAD_4, 0, 1, 0, 0},  // one player never unlocks the extra
        {5, 2, 1, 3, 5, SCENE_STORY_LOAD_4, 0, 1, 0, 1},  {5, 2, 1, 2, 5, SCENE_STORY_LOAD_4, 0, 1, 0, 0},
        {6, 2, 3, 3, 6, SCENE_STAGE_ADVANCE, 0, 0, 0, 0},  // nothing happens
    };
    for (const Case& c : cases) {
        SetUp();
        g_game.stageIndex = c.stageIndex;
        g_game.playerCount = c.playerCount;
        g_players[0].continues = c.continues1P;
        g_players[1].continues = c.continues2P;
        StageAdvance();
        SCOPED_TRACE("stage " + std::to_string(c.stageIndex) + " players " + std::to_string(c.playerCount) +
                     " continues " + std::to_string(c.continues1P) + "/" + std::to_string(c.continues2P));
        EXPECT_EQ(g_game.stageIndex, c.nextStage);
        EXPECT_EQ(g_game.scene, c.nextScene);
        EXPECT_EQ(g_game.clearFlags[CLEAR_EX], c.flagEX);
        EXPECT_EQ(g_game.clearFlags[CLEAR_S], c.flagS);
        EXPECT_EQ(g_game.clearFlags[CLEAR_A], c.flagA);
        EXPECT_EQ(g_game.extraUnlocked, c.extra);
        const bool endingReached = c.flagS || c.flagA;
        EXPECT_EQ(fs::exists(dir / "control/sp.cnt"), endingReached);
        EXPECT_EQ(fs::exists(dir / "control/extra.cnt"), c.extra == 1);
        if (endingReached) {
            EXPECT_EQ(ReadFile(dir / "control/sp.cnt"),
                      "/EX,S,A\n0," + std::to_string(c.flagS) + "," + std::to_string(c.flagA) + "\n");
        }
        if (c.extra) {
            EXPECT_EQ(ReadFile(dir / "control/extra.cnt"), "1\n");
        }
    }
}

// A practice start from the command line: the first game of the run begins
// at the chosen stage; it ends at its return to the title like any game.
class PracticeGame : public ::testing::Test {
   protected:
    vmtest::TempDatDir dat_;
    void SetUp() override {
        ResetWorld();
        dat_.Write("control/sp.cnt", "/EX,S,A\n0,0,1\n");
        dat_.Write("control/extra.cnt", "0\n");
    }
    void TearDown() override { ResetWorld(); }
};

TEST_F(PracticeGame, LaterGamesFromTheMenuStartWithTheirStoryAndMusic) {
    for (PracticeKind kind : {PracticeKind::Stage, PracticeKind::Boss}) {
        SCOPED_TRACE(kind == PracticeKind::Stage ? "stage practice" : "boss practice");
        SetUp();
        g_practice.kind = kind;
        g_practice.stageIndex = 2;
        g_practice.players = 1;
        // The first title visit becomes the practice game, which skips the first story.
        ResetToTitle();
        EXPECT_EQ(g_game.scene, SCENE_START_GAME);
        EXPECT_EQ(g_game.stageIndex, 2);
        StartGame();
        EXPECT_EQ(g_game.scene, SCENE_STAGE_LOAD);
        EXPECT_EQ(g_musicState, 4);

        // Left from the pause menu: back to the title, and the title stays.
        ResetToTitle();
        EXPECT_EQ(g_game.scene, SCENE_TITLE);
        EXPECT_EQ(g_game.stageIndex, 0);
        EXPECT_EQ(g_musicState, 0);

        // A new game from the menu tells its first story under the story music.
        g_game.playerCount = 1;
        StartGame();
        EXPECT_EQ(g_game.scene, SCENE_STORY_LOAD_1);
        EXPECT_EQ(g_musicState, 0);
        ResetToTitle();
        EXPECT_EQ(g_game.scene, SCENE_TITLE);
    }
}

TEST_F(PracticeGame, ReachingAnEndingInPracticeRecordsNothing) {
    g_practice.kind = PracticeKind::Stage;
    g_practice.stageIndex = 5;
    g_practice.players = 2;
    ResetToTitle();
    ASSERT_EQ(g_game.scene, SCENE_START_GAME);
    StartGame();
    // Stage 5 cleared by two players without a continue: ending S and the
    // extra stage, were this a real game.
    g_players[0].continues = 3;
    g_game.scene = SCENE_STAGE_ADVANCE;
    StageAdvance();
    EXPECT_EQ(g_game.scene, SCENE_STORY_LOAD_4);
    EXPECT_EQ(dat_.Read("control/sp.cnt"), "/EX,S,A\n0,0,1\n");
    EXPECT_EQ(dat_.Read("control/extra.cnt"), "0\n");
    // Nor does the extra stage's clear, written at the end of its battle.
    g_game.clearFlags[CLEAR_EX] = 1;
    WriteClearFlags();
    EXPECT_EQ(dat_.Read("control/sp.cnt"), "/EX,S,A\n0,0,1\n");

    // Back at the title the flags are what they were before the practice,
    // also with the record files gone (a missing file keeps the flags in memory).
    dat_.Remove("control/sp.cnt");
    dat_.Remove("control/extra.cnt");
    ResetToTitle();
    EXPECT_EQ(g_game.clearFlags[CLEAR_EX], 0);
    EXPECT_EQ(g_game.clearFlags[CLEAR_S], 0);
    EXPECT_EQ(g_game.clearFlags[CLEAR_A], 1);
    EXPECT_EQ(g_game.extraUnlocked, 0);

    // The next game, from the menu, records its ending as usual.
    g_game.stageIndex = 5;
    g_game.playerCount = 2;
    g_players[0].continues = 3;
    StageAdvance();
    EXPECT_EQ(dat_.Read("control/sp.cnt"), "/EX,S,A\n0,1,1\n");
    EXPECT_EQ(dat_.Read("control/extra.cnt"), "1\n");
}

}  // namespace
}  // namespace vm
