// Whether an online game is being played. Both machines must build the same
// world from the same inputs, so the game then reads neither machine's
// button settings nor its records into the world: both use the defaults.
// Not part of the world: it is the same on both machines for the whole game.
#pragma once

namespace vm {

bool OnlineGame();
void SetOnlineGame(bool on);

// What the lobby asks for: the frame loop ends, and the program plays the
// online game, then comes back to the title.
struct OnlineRequest {
    bool host = true;
    int port = 0;         // the host's
    char address[64] = "";  // the joiner's HOST:PORT
    int delay = 2;
    int practice = 0;  // 0 a new game, 1 a stage practice, 2 a boss practice
    int stage = 0;
};
void RequestOnlineGame(const OnlineRequest& request);
bool OnlineGameRequested();
// Takes the request (once).
OnlineRequest TakeOnlineRequest();

}  // namespace vm
