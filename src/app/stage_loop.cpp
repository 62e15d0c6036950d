#include "app/stage_loop.h"

#include "core/online.h"
#include "core/world.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/item.h"
#include "enemy/enemy.h"
#include "input/input.h"
#include "platform/platform.h"
#include "player/character.h"
#include "player/first_character.h"
#include "player/lives.h"
#include "player/player.h"
#include "player/player_ops.h"
#include "player/second_character.h"
#include "practice/practice.h"
#include "screens/pause.h"
#include "screens/records.h"
#include "stage/playfield.h"
#include "stage/stage_step.h"
#include "stage/terrain.h"

namespace vm {
namespace {

// Frames of the stage counter that run on after both bosses are beaten.
constexpr int kAfterBossFrames = 300;


// The players' part of a stage or boss frame: both players, then the lives check.
void StepPlayers() {
    StepPlayer(0);
    StepPlayer(1);
    // May store 38, 43 or 44; the rest of the frame still runs.
    LivesCheck();
}

// Only the first player's pause button pauses the game. The frame just drawn
// is kept for the pause screen, always in the same image. A game over or a
// continue question stored by this frame's lives check stands: pausing over
// it would resume play with the last life gone and the continue taken unasked.
void PauseEntry(int pauseScene) {
    // The continue question is drawn over the frame the last life was lost in.
    const bool asked = g_game.scene == SCENE_CONTINUE_STAGE || g_game.scene == SCENE_CONTINUE_BOSS;
    if (asked) KeepPausedFrame();
    // Online, the second player's pause pauses the game too: each player
    // has only their own keys.
    const bool pressed = CheckStatePad(0, g_buttonMap[0].pause) == 1 ||
                         (OnlineGame() && CheckStatePad(1, g_buttonMap[1].pause) == 1);
    if (!pressed) return;
    if (g_game.scene == SCENE_GAME_OVER || asked) return;
    g_game.scene = pauseScene;
    KeepPausedFrame();
}

}  // namespace

bool BossesBeaten() {
    return BothBossesDone();
}

void StageLoad() {
    // Offered on the practice screen from now on.
    NoteStageReached();
    LoadStageTerrain();
    EnterStage(g_players[0], 150);
    if (g_game.playerCount == 2) EnterStage(g_players[1], 330);
    LoadEnemyScript();
    if (TakePracticeBossJump()) {
        // Practice at the bosses: straight to the boss set-up, with the stage
        // counter and the view where the scrolling part would have left them
        // (so the battle ends 299 frames after the last boss as usual), and
        // the music control where the story before the bosses would have
        // left it, so that the boss music loads at the boss set-up.
        SkipScrollingPart();
        g_game.scene = SCENE_BOSS_LOAD;
        g_musicState = 8;
        return;
    }
    g_game.scene = SCENE_STAGE;
}

void StageFrame() {
    StepPlayers();
    // Spawning, motion, boxes, hits in slot order, deaths, shooters.
    StepEnemies();
    StepEffects();
    MoveItems();
    MoveItemBoxes();
    DrawPlayfield();
    PauseEntry(SCENE_PAUSE_STAGE);
    // The scrolling part is over: the story before the bosses. This overrides
    // any scene stored earlier in the frame.
    if (g_game.stageFrame > g_game.stageLength) g_game.scene = SCENE_STORY_LOAD_2;
    StageControlStep();
    g_game.frameClock += 1;
}

void BossLoad() {
    // What is left of the scrolling part stays (Parts 1.3, 3.4, 7.3): the
    // enemy and item steps do not run in the battle, so enemies still alive,
    // enemy bullets in flight and items hang frozen where they are, still
    // drawn, still deadly (or still to be picked up) by the players' hit test.
    NoteBossReached();
    SetUpBosses(g_game.stageIndex);
    // Drawn before the players are moved to their boss places.
    DrawPlayfield();
    if (g_players[0].lifeState > 0) PlaceForBoss(g_players[0]);
    if (g_players[1].lifeState > 0) PlaceForBoss(g_players[1]);
    g_game.scene = SCENE_BOSS;
}

void BossFrame() {
    StepPlayers();
    StepBosses();
    StepEffects();
    DrawPlayfield();
    PauseEntry(SCENE_PAUSE_BOSS);
    // While a boss still fights, the stage counter and the scroll stand still.
    if (BossesBeaten()) {
        if (g_game.stageFrame >= g_game.stageLength + kAfterBossFrames) {
            if (g_game.stageIndex >= 6) {
                g_game.clearFlags[CLEAR_EX] = 1;
                g_game.scene = SCENE_RESULT;
                WriteClearFlags();
            } else {
                g_game.scene = SCENE_STORY_LOAD_3;
            }
        }
        StageControlStep();
    }
    g_game.frameClock += 1;
}

}  // namespace vm
