// A pad pulled out of a game in progress. A player whose controller comes
// loose in the middle of a stage or battle should not lose lives to it: the
// game pauses as if the first player had pressed pause, and the pause screen
// says what happened until the pad is plugged back in.
//
// Like the rapid fire, this is the input device's state and stays outside
// the world: the game sees only the pause press, which replays record like
// any other.
#pragma once

namespace vm {

// Once a frame, before the frame's input goes to the game: looks at which
// pads are connected. True when this frame is to press pause for a pad that
// came loose:
// - the pad was playing: its player is in the game (one pad per player; in
//   an online game only this machine's first pad, the local player's), and
//   neither the menu's demo nor a screen outside a game is running;
// - the game can pause now (a stage or boss frame runs); a pad lost in a
//   story scene or at a continue question pauses the next stage or boss
//   frame, unless it is back by then. A pad lost while the game is already
//   paused only shows the notice.
bool WatchPadConnections();
// Whether the frame last read presses pause for a lost pad.
bool PadLossPauseDue();
// True while a pad lost from the game in progress is still missing (the
// pause screen's notice); a pad plugged in takes the lowest free number, so
// plugging it (or any controller) back in ends it.
bool PadLostFromGame();
// Forgets everything seen (program start, and tests).
void ResetPadWatch();

}  // namespace vm
