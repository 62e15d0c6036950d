// Whether an online game is being played. Both machines must build the same
// world from the same inputs, so the game then reads neither machine's
// button settings nor its records into the world: both use the defaults.
// Not part of the world: it is the same on both machines for the whole game.
#pragma once

namespace vm {

bool OnlineGame();
void SetOnlineGame(bool on);

}  // namespace vm
