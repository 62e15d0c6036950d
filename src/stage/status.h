// The status strip at the bottom of the screen, one column per player.
#pragma once

#include "player/player.h"

namespace vm {

// Power level 1..5 shown for a power value.
int PowerLevel(int power);
void DrawStatus(const PlayerRecord& record);
// The mark of a replay being watched, in the second player's header band of
// the strip, with "×4" beside it while fast-forwarding.
void DrawReplayMark(bool fastForward);

}  // namespace vm
