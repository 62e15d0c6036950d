// The fading full-screen picture shared by the title, game-over and result
// screens: fades in over 128 frames, holds, fades out over 127 frames, stays
// dark, and gives way after 600 frames or when shot is pressed.
#pragma once

#include "core/world.h"

namespace vm {


// One frame of the picture's timing. Returns true when the screen should be
// left in this frame; frame and brightness are then back at 0.
bool StepPictureScreen(PictureScreen& screen, bool shotPressed);
// Draws a full-screen picture at the screen's brightness.
void DrawPictureScreen(const PictureScreen& screen, int image);

}  // namespace vm
