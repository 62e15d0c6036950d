#include "app/stage_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/assets.h"
#include "boss/boss.h"
#include "bullet/bullet.h"
#include "enemy/enemy.h"
#include "platform/fixtures.h"
#include "screens/pause.h"
#include "stage_fixture.h"
#include "support/records.h"

namespace vm {
namespace {

using testing::Enemy;
using testing::Player;
using testing::Shot;
using vmtest::MapText;

class StageLoop : public vmtest::StageTest {
   protected:
    void SetUp() override {
        StageTest::SetUp();
        for (int stage : {0, 6}) {
            dat_.Write("blockmat/stage" + std::to_string(stage) + ".map", MapText({"", "      #"}, 40));
            dat_.Write("stc/stage_" + std::to_string(stage) + ".stc", "h\nh\n");
        }
    }

    // Stage load, then stage frames until the scene changes; returns how many ran.
    int RunStage(int stageLength) {
        g_game.scene = SCENE_STAGE_LOAD;
        StageLoad();
        EXPECT_EQ(g_game.scene, SCENE_STAGE);
        g_game.stageLength = stageLength;
        int frames = 0;
        while (g_game.scene == SCENE_STAGE && frames < stageLength + 10) {
            StageFrame();
            ++frames;
        }
        return frames;
    }

    static void SetPause(int pad, int counter) { g_input.padCounter[pad][g_buttonMap[pad].pause] = counter; }
};

TEST_F(StageLoop, TheFrameThatSeesStageLengthPlusOneEndsTheStage) {
    const int frames = RunStage(30);
    // Frames see stageFrame 1..31; the 31st stores the story before the bosses
    // and its own control step still runs.
    EXPECT_EQ(frames, 31);
    EXPECT_EQ(g_game.scene, SCENE_STORY_LOAD_2);
    EXPECT_EQ(g_game.stageFrame, 32);
    EXPECT_EQ(g_game.frameClock, 31);
    EXPECT_EQ(g_scroll.scrollX, 31);
}

TEST_F(StageLoop, TheLivesCheckStandsOverAPauseAndTheStageEndOverridesBoth) {
    struct Case {
        bool lastLife;   // the 1P record flies into the rock with no life left
        int continues;   // ... and this many continues
        int pad0, pad1;  // pause counters
        bool lastFrame;  // the frame that sees stageLength + 1
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {false, 0, 1, 0, false, SCENE_PAUSE_STAGE, "pressed this frame"},
        {false, 0, 2, 0, false, SCENE_STAGE, "held from before"},
        {false, 0, 0, 1, false, SCENE_STAGE, "the second pad does not pause"},
        {true, 1, 0, 0, false, SCENE_CONTINUE_STAGE, "last life lost: the continue question"},
        {true, 0, 0, 0, false, SCENE_GAME_OVER, "no continue left: game over"},
        {true, 1, 1, 0, false, SCENE_CONTINUE_STAGE, "the continue question stands over a pause"},
        {true, 0, 1, 0, false, SCENE_GAME_OVER, "the game over stands over a pause"},
        {true, 0, 1, 0, true, SCENE_STORY_LOAD_2, "the stage end wins over everything"},
    };
    for (const Case& c : cases) {
        g_game.scene = SCENE_STAGE_LOAD;
        StageLoad();
        g_game.stageLength = 100;
        g_game.stageFrame = c.lastFrame ? 101 : 50;
        if (c.lastLife) {
            // Inside the rock of cell (1, 6): world x 240..280, y 40..80.
            Player(0).Vulnerable().At(260, 60).Lives(0).Continues(c.continues);
        }
        SetPause(0, c.pad0);
        SetPause(1, c.pad1);
        const int frameBefore = g_game.stageFrame;
        StageFrame();
        EXPECT_EQ(g_game.scene, c.expected) << c.what;
        // The rest of the frame runs whatever was stored.
        EXPECT_EQ(g_game.stageFrame, frameBefore + 1) << c.what;
    }
}

// Both records beaten or absent, as after the last defeat of a battle.
void BeatBothBosses() {
    g_bosses[0].state = kBossBeaten;
    if (g_bosses[1].state != kBossAbsent) g_bosses[1].state = kBossBeaten;
}

TEST_F(StageLoop, TheBattleIsOverOnlyOnceNeitherBossFights) {
    struct Case {
        int a, b;
        bool over;
    };
    const Case cases[] = {
        {kBossFighting, kBossFighting, false}, {kBossBeaten, kBossFighting, false},
        {kBossFighting, kBossBeaten, false},   {kBossFighting, kBossAbsent, false},
        {kBossEmpty, kBossBeaten, false},      {kBossBeaten, kBossBeaten, true},
        {kBossBeaten, kBossAbsent, true},
    };
    for (const Case& c : cases) {
        g_bosses[0].state = c.a;
        g_bosses[1].state = c.b;
        EXPECT_EQ(BossesBeaten(), c.over) << c.a << ", " << c.b;
    }
}

TEST_F(StageLoop, TheBossBattleEndsInItsTwoHundredNinetyNinthFrameOnceTheBossesAreGone) {
    ASSERT_EQ(RunStage(30), 31);
    g_game.scene = SCENE_BOSS_LOAD;
    BossLoad();
    ASSERT_EQ(g_game.scene, SCENE_BOSS);
    BeatBothBosses();
    ASSERT_TRUE(BossesBeaten());
    int frames = 0;
    while (g_game.scene == SCENE_BOSS && frames < 1000) {
        BossFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 299);
    EXPECT_EQ(g_game.scene, SCENE_STORY_LOAD_3);
    EXPECT_EQ(g_game.stageFrame, 30 + 301);
    EXPECT_EQ(g_game.frameClock, 31 + 299);
}

// What the scrolling part leaves behind stays through the boss set-up and the
// battle: an enemy spawned too late for the stage-end removal, its running
// shooter's bullet and the bullet of an enemy already gone. None of the enemy
// steps runs, so they stand frozen; the players' shots do not touch the
// enemy, but its body and both bullets still kill.
class BossLeftovers : public StageLoop {
   protected:
    void SetUp() override {
        StageLoop::SetUp();
        ASSERT_EQ(RunStage(30), 31);
        EXPECT_EQ(CountAliveEnemies(), 0);  // the stage-end removal took the script's enemies
        EnemyRecord& e = Enemy(5).At(500, 300).Box(30, 30).Hp(10).Moving(-3, 0).Polar(2, 1);
        e.age = 40;
        e.shotFrame = 100;
        e.shooter.state = 1;
        e.shooter.pattern = 0;
        e.shooter.counter = 7;
        PlaceBullet(e.shooter.bullets[0], 400, 380, 10, 10);
        e.shooter.bullets[0].vx = -4;
        e.shooter.bullets[0].age = 12;
        // The shooter of an enemy that is gone: its bullet flies on in the stage.
        EnemyShooter& orphan = g_enemies[9].shooter;
        orphan.state = 2;
        PlaceBullet(orphan.bullets[3], 150, 120, 10, 10);
        orphan.bullets[3].polarSpeed = 5;
        before_ = e;
        orphanBullet_ = orphan.bullets[3];
        g_game.scene = SCENE_BOSS_LOAD;
        BossLoad();
        ASSERT_EQ(g_game.scene, SCENE_BOSS);
    }

    EnemyRecord before_{};
    Bullet orphanBullet_{};
};

TEST_F(BossLeftovers, StayFrozenAndUnhurtThroughTheBattle) {
    // A shot of the first player lying on the enemy.
    g_players[0].shots[0] = Shot(500, 300).Box(40, 40).Damage(5);
    for (int f = 0; f < 5; ++f) BossFrame();
    const EnemyRecord& e = g_enemies[5];
    EXPECT_EQ(e.alive, 1);
    EXPECT_EQ(e.hitPoints, 10);  // the players' shots are not tested against enemies
    EXPECT_EQ(e.age, before_.age);
    EXPECT_EQ(e.x, before_.x);
    EXPECT_EQ(e.y, before_.y);
    EXPECT_EQ(e.boxX1, before_.boxX1);
    EXPECT_EQ(e.boxY2, before_.boxY2);
    EXPECT_EQ(e.shooter.state, 1);
    EXPECT_EQ(e.shooter.counter, 7);
    const Bullet& b = e.shooter.bullets[0];
    EXPECT_EQ(b.active, 1);
    EXPECT_EQ(b.x, 400);
    EXPECT_EQ(b.age, 12);
    EXPECT_EQ(b.boxX1, 395);
    const Bullet& o = g_enemies[9].shooter.bullets[3];
    EXPECT_EQ(o.active, 1);
    EXPECT_EQ(o.x, orphanBullet_.x);
    EXPECT_EQ(o.y, orphanBullet_.y);
    EXPECT_EQ(g_enemies[9].shooter.state, 2);
    EXPECT_EQ(CountAliveEnemies(), 1);
    EXPECT_EQ(CountEnemyBullets(), 2);
}

TEST_F(BossLeftovers, StillKillAPlayerWhoTouchesThem) {
    const struct {
        const char* what;
        double x, y;
    } cases[] = {
        {"the enemy's body", 500, 300}, {"its bullet", 400, 380}, {"a gone enemy's bullet", 150, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRecord& p = Player(0).Vulnerable().At(c.x, c.y).Lives(3);
        BossFrame();
        EXPECT_EQ(p.lifeState, 2);
        EXPECT_EQ(p.lives, 2);
    }
    // Far from all three, nothing happens.
    PlayerRecord& p = Player(0).Vulnerable().At(60, 420).Lives(3);
    BossFrame();
    EXPECT_EQ(p.lifeState, 1);
}

TEST_F(BossLeftovers, AreDrawnInTheBattle) {
    ClearAssets();
    const auto image = [](const char* name, int size, plat_test::Rgb colour) {
        const std::string path = std::string("dat/") + name + ".img";
        plat_test::WritePngSolid(plat::ResolvePath(path.c_str()), size, size, colour);
        return plat::LoadGraph(path.c_str());
    };
    g_assets.enemySprite[0][0] = image("enemy", 30, plat_test::Rgb{255, 0, 0});
    g_assets.enemyBulletImage[0] = image("tama", 10, plat_test::Rgb{0, 0, 255});
    g_enemies[5].shooter.bullets[0].scale = 1;
    g_enemies[9].shooter.bullets[3].scale = 1;
    g_enemies[5].scale = 1;
    std::unique_ptr<plat_test::Screen> shot;
    {
        plat_test::DrawingScope drawing;
        BossFrame();
        shot = std::make_unique<plat_test::Screen>(plat::ResolvePath("dat/shot.png"));
    }
    ClearAssets();
    EXPECT_TRUE(plat_test::Near(shot->At(500, 300), plat_test::Rgb{255, 0, 0})) << shot->At(500, 300);
    EXPECT_TRUE(plat_test::Near(shot->At(400, 380), plat_test::Rgb{0, 0, 255})) << shot->At(400, 380);
    EXPECT_TRUE(plat_test::Near(shot->At(150, 120), plat_test::Rgb{0, 0, 255})) << shot->At(150, 120);
}

TEST_F(StageLoop, TheExtraStageBattleEndsInTheResultWithItsEndingRecorded) {
    g_game.stageIndex = 6;
    g_game.playerCount = 2;
    RunStage(30);
    g_game.scene = SCENE_BOSS_LOAD;
    BossLoad();
    BeatBothBosses();
    // A pause pressed in the last frame gives way to the end of the battle.
    g_game.stageFrame = 30 + 299;
    BossFrame();
    EXPECT_EQ(g_game.scene, SCENE_BOSS);
    SetPause(0, 1);
    BossFrame();
    EXPECT_EQ(g_game.scene, SCENE_RESULT);
    EXPECT_EQ(g_game.clearFlags[CLEAR_EX], 1);
    EXPECT_EQ(g_game.clearFlags[CLEAR_S], 0);
    EXPECT_TRUE(dat_.Exists("control/sp.cnt"));
}

TEST_F(StageLoop, PauseInTheBossBattle) {
    RunStage(30);
    g_game.scene = SCENE_BOSS_LOAD;
    BossLoad();
    SetPause(0, 1);
    BossFrame();
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_BOSS);
    // The frame is kept for the pause screen, in one image reused by every pause.
    const int kept = PausedFrameImage();
    EXPECT_GE(kept, 0);
    g_game.scene = SCENE_BOSS;
    BossFrame();
    EXPECT_EQ(g_game.scene, SCENE_PAUSE_BOSS);
    EXPECT_EQ(PausedFrameImage(), kept);
}

TEST_F(StageLoop, AContinueQuestionAskedInTheBossBattleStandsOverAPause) {
    RunStage(30);
    g_game.scene = SCENE_BOSS_LOAD;
    BossLoad();
    // The last life is lost against the rock of cell (1, 6) in the frame the pause is pressed.
    PlayerRecord& p =
        Player(0).Vulnerable().At(260 - g_scroll.scrollX, 60 - g_scroll.scrollY).Lives(0).Continues(2);
    SetPause(0, 1);
    BossFrame();
    EXPECT_EQ(g_game.scene, SCENE_CONTINUE_BOSS);
    EXPECT_EQ(p.continues, 1);
}

TEST_F(StageLoop, PracticeAtTheBossesGoesOnceFromTheStageLoadToTheBossSetUp) {
    dat_.Write("stc/stage_0.stc", "h\nh\n5,2,0\n");
    g_practice.kind = PracticeKind::Boss;
    g_musicState = 5;
    g_game.scene = SCENE_STAGE_LOAD;
    StageLoad();
    EXPECT_EQ(g_game.scene, SCENE_BOSS_LOAD);
    EXPECT_EQ(g_musicState, 8);  // the boss music loads in this frame's epilogue
    // Where the scrolling part leaves the stage: frames 1..4 at 1 pixel, 5..8501 at 2.
    EXPECT_EQ(g_game.stageFrame, 8502);
    EXPECT_EQ(g_scroll.scrollX, 4 + 2 * 8497);
    EXPECT_EQ(g_game.frameClock, 0);
    BossLoad();
    BeatBothBosses();
    int frames = 0;
    while (g_game.scene == SCENE_BOSS && frames < 1000) {
        BossFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 299);

    // Later stage loads of the same run play the stage.
    g_game.scene = SCENE_STAGE_LOAD;
    StageLoad();
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
    EXPECT_EQ(g_game.stageFrame, 1);
    g_practice.kind = PracticeKind::Stage;
    ResetPracticeBossJump();
    StageLoad();
    EXPECT_EQ(g_game.scene, SCENE_STAGE);
}

}  // namespace
}  // namespace vm
