// An online game started from the command line (--net-host, --net-join),
// with the trace and the replay written as its frames become certain.
#pragma once

#include <cstdint>

#include <string>

#include "app/net_loop.h"
#include "core/frame_hooks.h"
#include "harness/options.h"
#include "harness/trace.h"

namespace vm {

// Connects, plays and returns the exit code (0, 3 desync, 4 network: a host
// name that cannot be found too). `trace` may be null. `seed` is the
// host's. With options.recordPath, the replay of the confirmed frames is
// kept for main to write. `lastFrame` gets the last frame both sides played.
int RunOnlineGame(const Options& options, FrameHooks& hooks, TraceWriter* trace, uint32_t seed, int& lastFrame);

// What the window tells a player whose online game ended early: a heading
// and a line of detail, both in the player's language; nothing when it
// ended as games end (every frame played, or either player left).
// `codeGiven`: the joiner gave a join code.
std::string OnlineEndText(const NetLoopResult& result, bool codeGiven);

// The window: the online game the lobby asked for (core/online.h). Waits
// for the connection with the waiting screen, plays, tells the player why
// it ended if it ended early, and leaves the world at the title of this
// machine's own game.
void RunLobbyGame(FrameHooks& hooks);

// Whether the lobby's host asks the router to forward its port (on unless
// --no-port-mapping).
void SetLobbyPortMapping(bool on);

}  // namespace vm
