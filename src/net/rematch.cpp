#include "net/rematch.h"

#include "net/session.h"

namespace vm::net {

namespace {
constexpr int kLeaveCopies = 3;  // a last vote is sent a few times, as it is not acknowledged
}  // namespace

Rematch::Rematch(Link& link, const Address& peer, uint32_t token, bool host)
    : link_(link), peerAddress_(peer), token_(token), host_(host) {}

void Rematch::SendVote(int copies) {
    Message m;
    m.type = MessageType::Rematch;
    m.token = token_;
    m.vote = local_;
    const std::vector<uint8_t> bytes = Encode(m);
    for (int i = 0; i < copies; ++i) link_.Send(peerAddress_, bytes.data(), bytes.size());
}

void Rematch::Choose(RematchVote vote, int64_t nowMs) {
    if (outcome_ != Outcome::Waiting || vote == RematchVote::Undecided) return;
    local_ = vote;
    SendVote(vote == RematchVote::Lobby ? kLeaveCopies : 1);
    lastSentMs_ = nowMs;
    Decide(nowMs);
}

void Rematch::Poll(int64_t nowMs) {
    if (lastHeardMs_ < 0) lastHeardMs_ = nowMs;
    Address from;
    while (outcome_ == Outcome::Waiting && link_.Receive(from, buffer_)) {
        if (!(from == peerAddress_)) continue;
        Message m;
        if (Decode(buffer_.data(), buffer_.size(), m) != ReadResult::Ok) continue;
        // Anything of the other player's tells that it is still there (the
        // end of the game may still be on its way).
        lastHeardMs_ = nowMs;
        if (m.type == MessageType::Rematch && m.token == token_ && m.vote != RematchVote::Undecided &&
            peer_ != RematchVote::Lobby) {
            peer_ = m.vote;
        }
        // Only a joiner that knows both want another game says Hello again.
        if (host_ && m.type == MessageType::Hello) {
            helloSeen_ = true;
            if (peer_ == RematchVote::Undecided) peer_ = RematchVote::Again;
        }
    }
    if (outcome_ == Outcome::Waiting && nowMs - lastSentMs_ >= kVoteEveryMs) {
        SendVote(1);
        lastSentMs_ = nowMs;
    }
    Decide(nowMs);
}

void Rematch::Decide(int64_t nowMs) {
    if (outcome_ != Outcome::Waiting) return;
    if (local_ == RematchVote::Lobby) {
        outcome_ = Outcome::Lobby;
    } else if (peer_ == RematchVote::Lobby) {
        outcome_ = Outcome::PeerLeft;
    } else if (local_ == RematchVote::Again && peer_ == RematchVote::Again && (!host_ || helloSeen_)) {
        outcome_ = Outcome::Again;
    } else if (lastHeardMs_ >= 0 && nowMs - lastHeardMs_ > kPeerSilenceMs) {
        outcome_ = Outcome::PeerLost;
    }
}

}  // namespace vm::net
