// The frame loop of an online game: the connection, then every frame run
// through the rollback session, with the world saved before each frame so
// that a late input can take the game back and run it again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/frame_hooks.h"
#include "core/input_records.h"
#include "net/session.h"

namespace vm {

// Exit codes of an online run that did not end as planned.
constexpr int kNetDesyncExit = 3;   // the two worlds differ (the frame is on stderr)
constexpr int kNetworkExit = 4;     // no peer, a lost peer, or a refusal

// What an online game's frames leave behind once they are certain: the
// trace and the replay. Frames can run several times; only the last run of
// a frame counts.
class ConfirmedFrameSink {
   public:
    virtual ~ConfirmedFrameSink() = default;
    // Frame `frame` has just run (the first time or again): keep what it left.
    virtual void Ran(int frame) = 0;
    // Frame `frame` is final and ran on these input words: write what it left.
    virtual void Confirmed(int frame, const uint16_t (&inputs)[2]) = 0;
};

struct NetLoopSettings {
    net::SessionConfig session;
    uint16_t port = 0;  // the host's port; the joiner takes any
    bool headless = true;
    bool timingLog = false;
    ConfirmedFrameSink* sink = nullptr;
    // The joiner: called with the host's start before the first frame.
    std::function<void(const net::Start&)> applyStart;
    // How this machine's settings map the first pad (the local player's).
    ButtonMap padMap{};
    // The window: draws the waiting screen while connecting (Esc gives up),
    // and ends the online game when it comes back to the title.
    std::function<void()> drawWaiting;
    // The window: draws the network line (F3 shows or hides it).
    std::function<void(const char*)> drawNetLine;
    // A socket already open (the lobby's games, kept for the rematch);
    // null: the loop opens its own on `port`.
    net::Link* link = nullptr;
};

// How an online game ended, for the window to tell the player.
struct NetLoopResult {
    int exitCode = 0;
    net::EndReason reason = net::EndReason::None;
    int desyncFrame = 0;
    std::string message;  // why, in the harness's English (empty when it simply ended)
    int frames = 0;       // frames run (0: the game never started)
    net::Address peer;    // the other player, and the session's token
    uint32_t token = 0;
};

// Puts the world where every online game starts, on both machines: as at
// the program's start (the first frame loads), with the host's seed and
// start, two players. Marks the online game as under way.
void PrepareOnlineGame(const net::Start& start);

// Runs the online game until its last frame is confirmed on both sides, the
// peer is lost or leaves, the checksums differ or the window closes. Returns
// 0, kNetDesyncExit or kNetworkExit, with the reason on stderr.
int RunNetLoop(FrameHooks& hooks, const NetLoopSettings& settings, NetLoopResult* result = nullptr);

// The network line of the window (F3): ping, input delay, frames run again
// in the last second. Empty outside an online game.
const char* NetStatusLine();

}  // namespace vm
