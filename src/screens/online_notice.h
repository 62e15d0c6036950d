// What an online game shows over its playfield while it waits for the
// other player: "通信を待っています / Waiting for the other player" and the
// seconds left before the game gives up.
#pragma once

namespace vm {

// The notice's line in the current language, with the seconds left.
void FormatStallNotice(int secondsLeft, char* out, int size);

// Draws the notice over whatever the screen holds (the last frame's picture).
void DrawStallNotice(int secondsLeft);

}  // namespace vm
