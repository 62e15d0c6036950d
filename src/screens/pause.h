// Pause menu, continue question and game-over screen.
#pragma once

#include "screens/picture_screen.h"

namespace vm {

struct PauseMenu {
    int cursor;  // 0 back to the game, 1 back to the title
};

struct ContinueScreen {
    int frame;
    int cursor;  // 0 yes, 1 no
};

struct GameOverScreen : PictureScreen {};

extern PauseMenu g_stagePause;
extern PauseMenu g_bossPause;
extern ContinueScreen g_continue;
extern GameOverScreen g_gameOver;

struct PlayerRecord;

void ResetPauseScreens();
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
