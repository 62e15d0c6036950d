// The two-layer scrolling backdrop behind the playfield and the story scenes.
#pragma once

namespace vm {

// Draws the current stage's two backdrop layers, scrolled by the frame clock.
void DrawBackdrop();

}  // namespace vm
