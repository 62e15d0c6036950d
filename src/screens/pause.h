// Pause menu, continue question and game-over screen.
#pragma once

#include "core/world.h"

#include "screens/picture_screen.h"

namespace vm {


inline PauseMenu& g_stagePause = g_world.records.screens.stagePause;
inline PauseMenu& g_bossPause = g_world.records.screens.bossPause;
inline ContinueScreen& g_continue = g_world.records.screens.continueScreen;
inline GameOverScreen& g_gameOver = g_world.records.screens.gameOver;

struct PlayerRecord;

void ResetPauseScreens();
// The frame that was on screen when the game was last paused (a 640 x 480
// image), or -1 before the first pause. One image, reused at every pause.
int PausedFrameImage();
// Keeps the frame just drawn as the paused frame; the stage and boss frames
// call it as they pause.
void KeepPausedFrame();
// The player the continue question is for: the one who lost the last life.
// The question comes up only while the partner is out of play.
const PlayerRecord& ContinueAskedPlayer();
// "残り%d回コンティニューできます": the asked player's continues, the one on offer included.
int ContinuesLeftShown(const PlayerRecord& asked);
void PauseScene(PauseMenu& menu, int resumeScene);
void ContinueScene(int resumeScene);
void GameOverScene();

// Scene handlers.
void PauseStageScene();
void PauseBossScene();
void ContinueStageScene();
void ContinueBossScene();

}  // namespace vm
