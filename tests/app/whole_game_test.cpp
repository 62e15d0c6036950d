// The last stretch of a whole game through the real scene machine: a
// two-player game that has reached the last stage plays its scrolling part,
// beats both bosses (their hit points are taken away here, as the players'
// shots would), hears the story after the battle and the ending, sees the
// result screen, records ending S and the extra stage, and finds the extra
// stage unlocked back at the title.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/world.h"
#include "app/scene.h"
#include "boss/boss.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "player/player.h"
#include "support/scratch_dat.h"

namespace vm {
namespace {

constexpr int kKeyZ = plat::KEY_INPUT_Z;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WholeGame : public ::testing::Test {
   protected:
    std::string dat_;
    void SetUp() override {
        dat_ = vmtest::MakeScratchDat("wholegame");
        plat::SetDatDir(dat_.c_str());
        ResetWorld();
        plat::SRand(3);
        StepScene();  // LoadAll
    }
    void TearDown() override {
        plat::headless::ReleaseAll();
        plat::SetDatDir(VALTMIRE_DAT);
    }

    // One pass of the frame loop's game part. Z is tapped every few frames
    // (it turns story pages and fires); the players cannot be hit, so the
    // run never stops at a continue question.
    void Pass(int n) {
        plat::headless::SetKey(kKeyZ, n % 4 == 0);
        UpdateInput();
        for (PlayerRecord& p : g_players) {
            if (p.lifeState == 1) p.blinkCount = 2;
        }
        StepScene();
    }
};

TEST_F(WholeGame, TheLastStageEndsInTheEndingAndUnlocksTheExtraStage) {
    // A new game for two, moved on to the last stage at its first stage load.
    g_game.playerCount = 2;
    g_game.scene = SCENE_START_GAME;
    std::set<int> scenes;
    std::set<int> stagesLoaded;
    bool movedOn = false;
    int n = 0;
    for (; n < 20000 && g_game.scene != SCENE_RESULT; ++n) {
        if (g_game.scene == SCENE_STAGE_LOAD && !movedOn) {
            g_game.stageIndex = 5;
            movedOn = true;
        }
        if (g_game.scene == SCENE_STAGE_LOAD) stagesLoaded.insert(g_game.stageIndex);
        if (g_game.scene == SCENE_BOSS) {
            for (BossRecord& b : g_bosses) {
                if (b.state == kBossFighting && b.frame >= 120) b.hp = -1;
            }
        }
        scenes.insert(g_game.scene);
        Pass(n);
    }
    ASSERT_EQ(g_game.scene, SCENE_RESULT) << "the result screen never came";
    EXPECT_EQ(stagesLoaded, std::set<int>{5});
    // The stage, its bosses, the story after them and the ending's story.
    for (int s : {SCENE_STAGE, SCENE_BOSS_LOAD, SCENE_BOSS, SCENE_STORY_3, SCENE_STORY_4}) {
        EXPECT_TRUE(scenes.count(s)) << "scene " << s << " never ran";
    }
    for (const std::string& line : plat::DebugTextLog()) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }
    EXPECT_TRUE(plat::MessageBoxLog().empty());

    // Both players finished without a continue: ending S and the extra stage.
    EXPECT_EQ(g_game.clearFlags[CLEAR_S], 1);
    const std::string sp = ReadText(dat_ + "/control/sp.cnt");
    EXPECT_EQ(sp.substr(sp.find('\n') + 1, 3), "0,1") << sp;
    EXPECT_EQ(ReadText(dat_ + "/control/extra.cnt"), "1\n");
    EXPECT_EQ(g_game.extraUnlocked, 1);

    // Past the result screen, back at the title, the records read back in.
    for (int i = 0; i < 3000 && g_game.scene != SCENE_TITLE; ++i) Pass(i);
    ASSERT_EQ(g_game.scene, SCENE_TITLE);
    g_game.clearFlags[CLEAR_S] = 0;
    g_game.extraUnlocked = 0;
    g_game.scene = SCENE_RESET_TO_TITLE;
    Pass(1);
    EXPECT_EQ(g_game.clearFlags[CLEAR_S], 1);
    EXPECT_EQ(g_game.extraUnlocked, 1);
}

}  // namespace
}  // namespace vm
