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

}  // namespace vm
