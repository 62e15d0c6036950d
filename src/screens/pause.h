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

void ResetPauseScreens();
void PauseScene(PauseMenu& menu, int resumeScene);
void ContinueScene(int resumeScene);
void GameOverScene();

// Scene handlers.
void PauseStageScene();
void PauseBossScene();
void ContinueStageScene();
void ContinueBossScene();

}  // namespace vm
