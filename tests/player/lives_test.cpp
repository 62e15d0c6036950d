// The lives check: the four outcomes of losing the last life, who it acts
// on, and the frame in which both players lose their last life together.
#include "assets/fixture_files.h"
#include "player/hit_fixture.h"

namespace vm::testing {
namespace {

class LivesCheckTest : public HitTest {
   protected:
    // The frame of the hit that took the last life: the life-state step has
    // just counted lives down below 0.
    static void LastLifeJustLost(PlayerRecord& p, int continues) {
        Player(p).LastLifeJustLost().Continues(continues);
        p.power = 12;
    }
};

TEST_F(LivesCheckTest, EachOutcomeOfLosingTheLastLife) {
    struct Case {
        const char* name;
        int scene;
        int continues;
        int partnerLifeState;
        int sceneAfter;
        int lifeStateAfter;
        int continuesAfter;
        int livesAfter;
        int powerAfter;
    };
    const Case cases[] = {
        // Continues left: asked when alone, at once beside a partner.
        {"alone in the stage: continue question", SCENE_STAGE, 3, 0, SCENE_CONTINUE_STAGE, 2, 2, 3, 0},
        {"alone at the bosses: continue question", SCENE_BOSS, 1, 0, SCENE_CONTINUE_BOSS, 2, 0, 3, 0},
        {"partner playing: continues at once", SCENE_STAGE, 2, 1, SCENE_STAGE, 2, 1, 3, 0},
        {"partner dying: continues at once", SCENE_BOSS, 2, 2, SCENE_BOSS, 2, 1, 3, 0},
        {"partner entering: continues at once", SCENE_STAGE, 1, 3, SCENE_STAGE, 2, 0, 3, 0},
        // No continues: leaves play beside a partner, otherwise game over.
        {"partner playing: leaves play", SCENE_STAGE, 0, 1, SCENE_STAGE, 0, 0, -1, 12},
        {"alone in the stage: game over", SCENE_STAGE, 0, 0, SCENE_GAME_OVER, 2, 0, -1, 12},
        {"alone at the bosses: game over", SCENE_BOSS, 0, 0, SCENE_GAME_OVER, 2, 0, -1, 12},
        {"negative continues count as none", SCENE_STAGE, -1, 0, SCENE_GAME_OVER, 2, -1, -1, 12},
    };
    for (const int slot : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (slot == 0 ? " (1P)" : " (2P)"));
            Reset();
            g_game.scene = c.scene;
            PlayerRecord& p = g_players[slot];
            PlayerRecord& partner = g_players[1 - slot];
            InitPlayer(p, slot, 150);
            InitPlayer(partner, 1 - slot, 330);
            LastLifeJustLost(p, c.continues);
            partner.lifeState = c.partnerLifeState;
            const PlayerRecord partnerBefore = partner;

            LivesCheck();
            EXPECT_EQ(g_game.scene, c.sceneAfter);
            EXPECT_EQ(p.lifeState, c.lifeStateAfter);
            EXPECT_EQ(p.continues, c.continuesAfter);
            EXPECT_EQ(p.lives, c.livesAfter);
            EXPECT_EQ(p.power, c.powerAfter);
            EXPECT_EQ(partner.lifeState, partnerBefore.lifeState);
            EXPECT_EQ(partner.lives, partnerBefore.lives);
        }
    }
}

TEST_F(LivesCheckTest, ActsOnlyInTheFrameTheLastLifeWasLost) {
    struct Case {
        const char* name;
        int lifeState, stateFrame, lives;
    };
    const Case cases[] = {
        {"a life left", 2, 1, 0},
        {"a later dying frame", 2, 2, -1},
        {"the hit frame before the life is taken", 2, 0, -1},
        {"entering with lives below zero", 3, 1, -1},
        {"out of play with lives below zero", 0, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        P1().lifeState = c.lifeState;
        P1().stateFrame = c.stateFrame;
        P1().lives = c.lives;
        P1().continues = 0;
        const PlayerRecord before = P1();
        LivesCheck();
        EXPECT_EQ(g_game.scene, SCENE_STAGE);
        EXPECT_EQ(P1().lifeState, before.lifeState);
        EXPECT_EQ(P1().lives, before.lives);
        EXPECT_EQ(P1().continues, before.continues);
    }
}

TEST_F(LivesCheckTest, BothLosingTheirLastLifeTogether) {
    // No continues: the 1P record leaves play (its partner, still dying,
    // counts as present), then the 2P record's check ends the game.
    InitPlayer(P2(), 1, 330);
    LastLifeJustLost(P1(), 0);
    LastLifeJustLost(P2(), 0);
    LivesCheck();
    EXPECT_EQ(P1().lifeState, 0);
    EXPECT_EQ(P2().lifeState, 2);
    EXPECT_EQ(g_game.scene, SCENE_GAME_OVER);

    // With continues, each sees the other still present: both continue at
    // once and nobody is asked.
    Reset();
    g_game.scene = SCENE_BOSS;
    InitPlayer(P2(), 1, 330);
    LastLifeJustLost(P1(), 2);
    LastLifeJustLost(P2(), 1);
    LivesCheck();
    EXPECT_EQ(g_game.scene, SCENE_BOSS);
    EXPECT_EQ(P1().continues, 1);
    EXPECT_EQ(P2().continues, 0);
    EXPECT_EQ(P1().lives, 3);
    EXPECT_EQ(P2().lives, 3);
}

TEST_F(LivesCheckTest, APlayerOnItsLastLifeHitAloneIsAskedWithTheContinueCounted) {
    // The stage frame's order: the player's step (hit, then the life taken),
    // then the lives check.
    P1().lives = 0;
    PlaceEnemy(0, {90, 90, 110, 110});
    StepPlayerMotion(P1());
    StepPlayerMotion(P2());
    LivesCheck();
    EXPECT_EQ(g_game.scene, SCENE_CONTINUE_STAGE);
    EXPECT_EQ(P1().continues, 2);
    EXPECT_EQ(P1().lives, 3);
    EXPECT_EQ(P1().power, 0);
    EXPECT_EQ(P1().lifeState, 2);
}

TEST_F(LivesCheckTest, GameOverStopsEverySoundEffect) {
    fixture::DatDir dat("LivesCheckTest_GameOverStopsEverySoundEffect");
    dat.Sound("se/long.wav", 5000);
    dat.Use();
    const int ids[] = {0, 8, 46};
    for (const int id : ids) {
        g_sound.seHandle[id] = plat::LoadSoundMem("dat/se/long.wav", 3, -1);
        ASSERT_GE(g_sound.seHandle[id], 0);
        plat::PlaySoundMem(g_sound.seHandle[id], plat::DX_PLAYTYPE_BACK);
        ASSERT_EQ(plat::CheckSoundMem(g_sound.seHandle[id]), 1);
    }
    plat::SetDatDir(VALTMIRE_DAT);

    LastLifeJustLost(P1(), 0);
    LivesCheck();
    ASSERT_EQ(g_game.scene, SCENE_GAME_OVER);
    for (const int id : ids) {
        EXPECT_EQ(plat::CheckSoundMem(g_sound.seHandle[id]), 0) << "id " << id;
        plat::DeleteSoundMem(g_sound.seHandle[id]);
    }
}

TEST_F(LivesCheckTest, AContinueDoesNotStopTheSounds) {
    fixture::DatDir dat("LivesCheckTest_AContinueDoesNotStopTheSounds");
    dat.Sound("se/long.wav", 5000);
    dat.Use();
    g_sound.seHandle[2] = plat::LoadSoundMem("dat/se/long.wav", 3, -1);
    plat::SetDatDir(VALTMIRE_DAT);
    ASSERT_GE(g_sound.seHandle[2], 0);
    plat::PlaySoundMem(g_sound.seHandle[2], plat::DX_PLAYTYPE_BACK);

    LastLifeJustLost(P1(), 1);
    LivesCheck();
    ASSERT_EQ(g_game.scene, SCENE_CONTINUE_STAGE);
    EXPECT_EQ(plat::CheckSoundMem(g_sound.seHandle[2]), 1);
    plat::DeleteSoundMem(g_sound.seHandle[2]);
}

}  // namespace
}  // namespace vm::testing
