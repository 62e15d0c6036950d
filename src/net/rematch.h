// After an online game in the window: both players answer "play again?"
// over the link the game used, and a rematch starts only when both say yes.
//
// Each side sends its vote (Rematch datagrams, with the finished game's
// token) every kVoteEveryMs, undecided too, so that a lost datagram costs
// nothing and silence means the other player is gone. A vote for the lobby
// is final and ends the question on both sides. When both want to play
// again, the joiner starts a new session at once (its Hello asks the host
// again); the host waits for that Hello, which tells it the joiner knows, and
// then starts its own session for the joiner alone (SessionConfig::onlyPeer)
// with a new start. Nothing reconnects: the same socket and the same peer.
#pragma once

#include <cstdint>
#include <vector>

#include "net/link.h"
#include "net/protocol.h"

namespace vm::net {

constexpr int64_t kVoteEveryMs = 100;

class Rematch {
   public:
    enum class Outcome {
        Waiting,   // not both decided yet
        Again,     // both want another game: start the next session now
        Lobby,     // this player went back to the lobby
        PeerLeft,  // the other player went back to the lobby
        PeerLost,  // nothing heard from the other player for kPeerSilenceMs
    };

    Rematch(Link& link, const Address& peer, uint32_t token, bool host);

    // This player's answer. Again stands until the end; Lobby ends the
    // question at once (and tells the other side). Undecided does nothing.
    void Choose(RematchVote vote, int64_t nowMs);
    // Reads what arrived, sends the vote when due, checks the silence.
    void Poll(int64_t nowMs);

    RematchVote LocalVote() const { return local_; }
    RematchVote PeerVote() const { return peer_; }
    Outcome GetOutcome() const { return outcome_; }

   private:
    void SendVote(int copies);
    void Decide(int64_t nowMs);

    Link& link_;
    Address peerAddress_;
    uint32_t token_;
    bool host_;
    RematchVote local_ = RematchVote::Undecided;
    RematchVote peer_ = RematchVote::Undecided;
    bool helloSeen_ = false;  // the host: the joiner has started the next session
    Outcome outcome_ = Outcome::Waiting;
    int64_t lastHeardMs_ = -1;
    int64_t lastSentMs_ = -1000000;
    std::vector<uint8_t> buffer_;
};

}  // namespace vm::net
