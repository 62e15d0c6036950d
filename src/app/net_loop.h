// The frame loop of an online game: the connection, then every frame run
// through the rollback session, with the world saved before each frame so
// that a late input can take the game back and run it again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/frame_hooks.h"
#include "core/input_records.h"
#include "net/portmap.h"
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
    // The window: draws the waiting screen while connecting (Esc or the
    // pad's pause button gives up), and ends the online game when it comes
    // back to the title.
    std::function<void()> drawWaiting;
    // The window: draws the network line (F3 shows or hides it).
    std::function<void(const char*)> drawNetLine;
    // The host: asks the router to forward its port while it hosts, prints
    // what it got on stderr and tells `mappingChanged` (the window's waiting
    // screen). `addressSuffix` follows the public address in the line.
    bool portMapping = false;
    std::string addressSuffix;
    std::function<void(const net::MappingStatus&)> mappingChanged;
    // A socket already open (the lobby's games, kept for the rematch);
    // null: the loop opens its own on `port`.
    net::Link* link = nullptr;
};

// How an online game ended, for the window to tell the player (and to offer
// another game after an ordinary end: net::IsOrdinaryEnd(reason)).
struct NetLoopResult {
    int exitCode = 0;
    net::EndReason reason = net::EndReason::None;
    int desyncFrame = 0;
    int lastFrame = 0;    // the last frame both sides played (the harness's last frame)
    std::string message;  // why, in the harness's English (empty when it simply ended)
    // What the window's message is made of, in the player's language.
    std::string where;    // the host's address, or the port
    net::RefuseReason refusal = net::RefuseReason::Version;
    std::string peerVersion;
    int waitedSeconds = 0;  // the limit that ran out
    int frames = 0;       // frames run (0: the game never started)
    net::Address peer;    // the other player, and the session's token
    uint32_t token = 0;
};

// The window: whether the player asks to stop waiting (Esc, or the first
// pad's pause button as `padMap` maps it). Reads the window's events too;
// true when the window is being closed.
bool WaitingCancelled(const ButtonMap& padMap);

// The window: looks up "HOST:PORT" on another thread, calling `drawWaiting`
// every frame meanwhile. False with a message when the name is unknown or
// the player gave up (`cancelled` then true).
bool LookUpHost(const std::string& hostPort, net::Address& out, std::string& error, bool& cancelled,
                const ButtonMap& padMap, const std::function<void()>& drawWaiting);

// Puts the world where every online game starts, on both machines: as at
// the program's start (the first frame loads), with the host's seed and
// start, two players. Marks the online game as under way.
void PrepareOnlineGame(const net::Start& start);

// Runs the online game until its last frame is confirmed on both sides (its
// frames run out or a player leaves, on either side), the peer is lost, the
// checksums differ or the window closes. Returns 0, kNetDesyncExit or
// kNetworkExit, with the reason on stderr.
int RunNetLoop(FrameHooks& hooks, const NetLoopSettings& settings, NetLoopResult* result = nullptr);

// The network line of the window (F3): ping, input delay, frames run again
// in the last second. Empty outside an online game.
const char* NetStatusLine();

}  // namespace vm
