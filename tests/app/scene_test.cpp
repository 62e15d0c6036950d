#include "app/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_state.h"
#include "app/main_loop.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/player.h"
#include "screens/front.h"
#include "support/frame_input.h"
#include "support/scratch_dir.h"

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
// scenes below see real sounds, music and settings.
class Scenes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plat::SetDatDir(VALTMIRE_DAT);
        g_game = GameState{};
        StepScene();  // scene 0: LoadAll
    }
    void SetUp() override {
        testing::ReleaseAllInput();
        ResetFrontScreens();
    }
};

TEST_F(Scenes, LoadAllRunsOnceAndHandsOverToTheTitleReset) {
    // SetUpTestSuite ran scene 0.
    EXPECT_EQ(g_game.scene, SCENE_RESET_TO_TITLE);
    EXPECT_EQ(g_buttonMap[0].shot, 4);  // the shipped settings keep the default buttons
    EXPECT_EQ(g_buttonMap[1].pause, 10);
}

TEST_F(Scenes, MusicControlSeesTheSceneTheHandlerJustStored) {
    g_game.scene = SCENE_RESET_TO_TITLE;
    g_sound.musicState = 9;
    StepScene();
    // ResetToTitle stored the title and reset the music; the same frame's
    // epilogue already loaded the title piece.
    EXPECT_EQ(g_game.scene, SCENE_TITLE);
    EXPECT_EQ(g_game.stageIndex, 0);
    EXPECT_EQ(g_sound.musicState, 1);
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
        g_game = GameState{};
        g_game.scene = SCENE_STAGE_ADVANCE;
        std::memset(g_players, 0, sizeof g_players);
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
        {0, 1, 3, 0, 1, SCENE_STORY_LOAD_1, 0, 0, 0, 0},
        {3, 2, 0, 0, 4, SCENE_STORY_LOAD_1, 0, 0, 0, 0},
        {4, 1, 3, 0, 5, SCENE_STORY_LOAD_1, 0, 0, 0, 0},  // no continue used: on to stage 5
        {4, 2, 2, 3, 5, SCENE_STORY_LOAD_1, 0, 0, 0, 0},  // either player counts
        {4, 2, 2, 1, 4, SCENE_STORY_LOAD_4, 0, 0, 1, 0},  // everyone continued: ending A
        {5, 1, 3, 0, 5, SCENE_STORY_LOAD_4, 0, 1, 0, 0},  // one player never unlocks the extra
        {5, 2, 1, 3, 5, SCENE_STORY_LOAD_4, 0, 1, 0, 1},
        {5, 2, 1, 2, 5, SCENE_STORY_LOAD_4, 0, 1, 0, 0},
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

}  // namespace
}  // namespace vm
