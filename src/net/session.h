// One online game between two peers: the handshake, then the exchange of
// input words with rollback.
//
// Each side runs its frames at once on the input it has: its own (sent to
// the other side and used `delay` frames later) and, for the other player,
// the last input word it has seen. When the other side's real input for an
// earlier frame arrives and differs from that guess, the game goes back to
// the state before that frame and runs the frames again up to the present.
// A side never runs more than kMaxPrediction frames past the other side's
// last input it has; beyond that it waits.
//
// Every datagram carries all the sender's inputs the other side has not
// acknowledged, so a lost datagram costs nothing once the next one arrives.
// Both sides send the checksum of every 60th frame once it is confirmed; a
// difference ends the game, naming the frame.
//
// A game ends on both sides at the same frame. A side that knows its last
// frame (its frame count, or its player left) says so in every datagram and
// sends no input past it; the other side plays up to that frame, puts its
// world back to it if it ran ahead on guesses, and ends the same way.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/link.h"
#include "net/protocol.h"

namespace vm::net {

constexpr int kMaxPrediction = 8;
constexpr int kMaxDelay = 8;
constexpr int kDefaultDelay = 2;
constexpr int kChecksumInterval = 60;

// Timeouts, in milliseconds.
constexpr int64_t kPeerSilenceMs = 5000;    // nothing heard from a peer in play, or nothing new
constexpr int64_t kLoadingSilenceMs = 60000;  // the same while the peer is still in its first frames
constexpr int kLoadingFrames = 30;          // the frames that load the game's data and its first stage
constexpr int64_t kStallNoticeMs = 500;     // no input from the peer for this long: the player is told
constexpr int64_t kJoinTimeoutMs = 10000;   // a joiner that cannot reach its host
constexpr int64_t kHostWaitMs = 30000;      // a headless host with no joiner
constexpr int64_t kLingerMs = 2000;         // after the last frame, for the peer to get our inputs

// What the session runs: the game, as a state that can be kept and put back.
class RollbackGame {
   public:
    virtual ~RollbackGame() = default;
    // Keeps the state as frame `frame` starts; LoadFrame puts it back. The
    // session saves only frames run on a guessed input, and loads only
    // frames it saved during the last kMaxPrediction + 1.
    virtual void SaveFrame(int frame) = 0;
    virtual void LoadFrame(int frame) = 0;
    // Runs frame `frame` on the two players' input words (host first).
    // `rerun`: the frame runs again after a rollback.
    virtual void RunFrame(int frame, const uint16_t (&inputs)[2], bool rerun) = 0;
    // The checksum of the state now.
    virtual uint64_t Checksum() = 0;
    // Frame `frame` ran on both players' real input and will not run again:
    // what it produced is final. Called once per frame, in order.
    virtual void FrameConfirmed(int frame) = 0;
};

struct SessionConfig {
    bool host = true;
    Address peer;            // the joiner: the host's address
    int delay = kDefaultDelay;
    Start start;             // the host: the game to play
    std::string version;     // this side's game version
    int64_t hostWaitMs = 0;  // the host: give up without a joiner after this long (0 = never)
    // The host: the join code a joiner must give (empty: anyone may join).
    // The joiner: the code it gives.
    std::string code;
    int lastFrame = 0;       // run this many frames, then end (0 = no end)
    // The host of a rematch: only `peer`, the player of the game before, may
    // take the seat; anyone else is refused as if it were taken.
    bool onlyPeer = false;
};

enum class Phase { Connecting, Playing, Lingering, Ended };

enum class EndReason {
    None,
    Done,            // every frame run and confirmed on both sides
    Desync,          // the checksums differ; DesyncFrame() says where
    PeerLost,        // nothing heard, or nothing new, for kPeerSilenceMs
    PeerQuit,        // the peer's player left; both sides ended at the same frame
    NoHost,          // the joiner heard nothing from the host
    NoJoiner,        // the host waited in vain
    Refused,         // versions differ, the code is wrong or the host has a player: Refusal() says which
    LocalQuit,       // this side's player left
    // Before any datagram: set by the program, never by the session.
    PortInUse,       // another program has the UDP port
    NoPort,          // the UDP port cannot be had for another reason
    UnknownHost,     // the joiner's host name cannot be looked up
};

// An ordinary end, the same on both sides: every frame played, or one player
// left. The window may offer another game after one of these.
bool IsOrdinaryEnd(EndReason reason);

// Whether the player should be told that the other player is awaited, and
// how many seconds are left before the game gives up.
struct StallNotice {
    bool waiting = false;
    int secondsLeft = 0;
};

struct SessionStats {
    int pingMs = -1;            // round trip, smoothed; -1 before the first
    int rollbackFramesLastSecond = 0;
    int64_t rollbackFrames = 0;  // frames run again, in all
    int64_t rollbacks = 0;
    int64_t waitedTicks = 0;     // passes the game could not advance
    int64_t timeSyncWaits = 0;   // frames held back to let the other side catch up
    int64_t received = 0;
    int64_t dropped = 0;         // junk, from a stranger, of another session, or claiming the impossible
    int64_t stale = 0;           // ours, but bringing nothing new (duplicated or overtaken)
    int64_t sent = 0;
    int64_t wrongCodes = 0;      // the host: Hellos refused for a wrong or missing join code
    int64_t refusedVersions = 0; // the host: Hellos of another version
    int64_t unanswered = 0;      // the host: Hellos not looked at or not answered, to keep a flood cheap
};

// At most `most` events in each second of the clock.
class Throttle {
   public:
    explicit Throttle(int most) : most_(most) {}
    // Counts an event; false when this second already had its share.
    bool Allow(int64_t nowMs);
    // Whether this second's share is used up, without counting.
    bool Spent(int64_t nowMs) const;
    // Events refused since the last one allowed.
    int64_t Refused() const { return refused_; }

   private:
    int most_;
    int64_t second_ = -1;
    int used_ = 0;
    int64_t refused_ = 0;
};

class Session {
   public:
    Session(Link& link, RollbackGame& game, const SessionConfig& config);

    // Reads every waiting datagram, answers the handshake, checks timeouts
    // and sends what is due. Call it every pass.
    void Poll(int64_t nowMs);

    Phase GetPhase() const { return phase_; }
    EndReason GetEndReason() const { return end_; }
    const std::string& EndMessage() const { return endMessage_; }
    int DesyncFrame() const { return desyncFrame_; }
    // The joiner: the host's start, once playing.
    const Start& GetStart() const { return config_.start; }
    const Address& Peer() const { return config_.peer; }
    int LocalPlayer() const { return config_.host ? 0 : 1; }
    int Delay() const { return config_.delay; }
    // The session's token (the joiner's once welcomed): a rematch's votes carry it.
    uint32_t Token() const { return token_; }

    // Whether the next frame may run now: playing, not too far ahead of the
    // other side, not held back by the time sync, not past the last frame.
    bool CanAdvance(int64_t nowMs);
    // Runs any rollback that arrived inputs call for, then the next frame with
    // this side's input word for frame Frame() + 1 + delay.
    void Advance(uint16_t localWord, int64_t nowMs);
    // Runs any rollback that arrived inputs call for and reports confirmed
    // frames, without running a new frame.
    void Settle();
    // This side's player leaves: the game ends at the last frame this side
    // has sent input for, on both sides, after those frames are played.
    // Before the game has begun it ends at once.
    void Quit(int64_t nowMs);
    // Leaves at once (the window is closing): the peer is told the last
    // frame and ends there if it has every input up to it.
    void Leave(int64_t nowMs);
    // The frame the game ends at, once known (0: not yet).
    int EndFrame() const { return endFrame_; }
    // Whether the other player is being waited for, and for how long still.
    StallNotice Stall(int64_t nowMs) const;
    // How long the peer may be silent, or bring nothing new, before it is
    // lost: longer while it is still in its first (loading) frames.
    int64_t SilenceLimit() const;
    // Why the host refused (when the end is Refused), and its version.
    RefuseReason Refusal() const { return refusal_; }
    const std::string& PeerVersion() const { return peerVersion_; }

    int Frame() const { return frame_; }
    // The frames the peer said it had run, last heard.
    int PeerFrame() const { return peerFrame_; }
    int ConfirmedFrame() const { return confirmed_; }
    const SessionStats& Stats() const { return stats_; }
    // Frames run again in each 60 frames this side ran, in order.
    const std::vector<int>& RerunsPerGameSecond() const { return rerunsPerGameSecond_; }
    // What the host has to say that does not end the game (a refused
    // joiner), taken once.
    std::vector<std::string> TakeNotices();
    // For the tests: this side's checksum of a confirmed frame (0 if not kept).
    uint64_t LocalChecksum(int frame) const;

   private:
    static constexpr int kRing = 256;
    static int Slot(int frame) { return frame & (kRing - 1); }

    void Send(const Message& m);
    void SendInputs(int64_t nowMs);
    void SendBye(ByeReason reason, int frame);
    void Answer(const Address& to, const Message& m, int64_t nowMs);
    void Notice(const std::string& text, int64_t nowMs);
    bool TakeEnd(int frame, EndKind kind, bool ours);
    void Rewind();
    EndReason OrdinaryEnd() const;
    void EndWith(EndReason reason, const std::string& message);
    void Handle(const Address& from, const Message& m, int64_t nowMs);
    void HandleHandshake(const Address& from, const Message& m, int64_t nowMs);
    void HandleInputs(const Message& m, int64_t nowMs);
    void CheckTimeouts(int64_t nowMs);
    void Rollback();
    void RunOne(int frame, bool rerun);
    void ConfirmFrames();
    void CompareChecksums();
    uint16_t RemoteInputFor(int frame) const;
    void StartPlaying(int64_t nowMs);
    void UpdateTimeSync();

    Link& link_;
    RollbackGame& game_;
    SessionConfig config_;
    Phase phase_ = Phase::Connecting;
    EndReason end_ = EndReason::None;
    std::string endMessage_;
    int desyncFrame_ = 0;
    uint32_t token_ = 0;
    bool peerKnown_ = false;

    int64_t startedMs_ = -1;
    int64_t lastHeardMs_ = 0;
    int64_t lastSentMs_ = -1000000;
    int64_t lingerSinceMs_ = 0;
    int64_t lastProgressMs_ = 0;   // the peer's game last moved on (inputs, acknowledgements, frames)
    int64_t lastNewInputMs_ = 0;   // the peer's input last came
    uint16_t lastPingStamp_ = 0;  // the peer's, to echo
    int64_t pingStampArrivedMs_ = 0;  // when it reached this machine
    bool pingStampSeen_ = false;

    // The end: the last frame and how it came (0: not known yet).
    int endFrame_ = 0;
    EndKind endKind_ = EndKind::None;
    bool endIsOurs_ = false;
    bool peerEnded_ = false;  // the peer said goodbye after an ordinary end
    RefuseReason refusal_ = RefuseReason::Version;
    std::string peerVersion_;
    Throttle answers_{8};     // the host's answers to strangers, per second
    Throttle notices_{1};     // lines about refused strangers, per second
    Throttle wrongCodes_{5};  // wrong codes looked at, per second

    int frame_ = 0;          // frames run
    int confirmed_ = 0;      // frames confirmed and reported
    int localLast_ = 0;      // the last frame with a local input
    int sentLast_ = 0;       // the last frame of local input ever sent
    int remoteLast_ = 0;     // the last frame of the peer's inputs, in a row
    int peerAck_ = 0;        // the last of our inputs the peer has
    int firstWrong_ = 0;     // the earliest frame run on a wrong guess (0 = none)
    int peerFrame_ = 0;      // the frames the peer said it had run
    int peerAdvantage_ = 0;
    uint16_t local_[kRing] = {};
    uint16_t remote_[kRing] = {};
    uint16_t used_[kRing] = {};      // the peer's input each frame ran on
    uint64_t frameSums_[kRing] = {};  // checksums of frames run, every 60th
    std::deque<ChecksumEntry> localSums_;
    std::deque<ChecksumEntry> remoteSums_;

    // Time sync: the frames this side is ahead, averaged, and the frames it
    // still means to hold back.
    int advantageSum_ = 0;
    int advantageCount_ = 0;
    int remoteAdvantageSum_ = 0;
    int holdFrames_ = 0;
    int ticksSinceHold_ = 0;

    int pendingReruns_ = 0;
    int rerunsThisGameSecond_ = 0;
    std::vector<int> rerunsPerGameSecond_;
    std::deque<int64_t> rerunTimes_;  // one per frame run again, for the last second
    SessionStats stats_;
    std::vector<uint8_t> buffer_;
    std::vector<std::string> noticeLines_;
};

}  // namespace vm::net
