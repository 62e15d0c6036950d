// The four gameplay scenes: stage set-up, one frame of the scrolling part,
// boss set-up and one frame of the boss battle. Each runs its steps in a
// fixed order and changes the scene only by storing GameState.scene.
#pragma once

namespace vm {

void StageLoad();   // scene 18
void StageFrame();  // scene 20
void BossLoad();    // scene 23
void BossFrame();   // scene 24

// True once both boss records have a state of 2 or more (beaten or absent).
bool BossesBeaten();

// The frame that was on screen when the game was last paused (a 640 x 480
// image), or -1 before the first pause. One image, reused at every pause.
int PausedFrameImage();

// A practice start at the bosses jumps from the first stage load straight to
// the boss set-up, once per run; this forgets that the jump was taken.
void ResetPracticeBossJump();

}  // namespace vm
