#include "net/session.h"

#include <algorithm>
#include <random>

namespace vm::net {

namespace {

constexpr int64_t kHelloEveryMs = 200;
constexpr int64_t kKeepAliveMs = 16;
constexpr int kByeCopies = 3;          // a goodbye is sent a few times, as it is not acknowledged
constexpr size_t kChecksumsKept = 16;  // 16 × 60 frames: far more than the sides are ever apart
constexpr int kTimeSyncEvery = 30;     // frames between two looks at the time sync
constexpr double kFrameMs = 1000.0 / 60.0;

uint16_t PingStamp(int64_t nowMs) {
    return static_cast<uint16_t>(1 + nowMs % 65535);  // never 0, which echoes "none yet"
}

std::string VersionPair(const std::string& ours, int ourProtocol, const std::string& theirs, int theirProtocol) {
    return "this game is version " + ours + " (protocol " + std::to_string(ourProtocol) + "), the other is " +
           theirs + " (protocol " + std::to_string(theirProtocol) + ")";
}

}  // namespace

bool IsOrdinaryEnd(EndReason reason) {
    return reason == EndReason::Done || reason == EndReason::LocalQuit || reason == EndReason::PeerQuit;
}

bool Throttle::Allow(int64_t nowMs) {
    if (nowMs / 1000 != second_) {
        second_ = nowMs / 1000;
        used_ = 0;
    }
    if (used_ >= most_) {
        refused_ += 1;
        return false;
    }
    used_ += 1;
    refused_ = 0;
    return true;
}

bool Throttle::Spent(int64_t nowMs) const {
    return nowMs / 1000 == second_ && used_ >= most_;
}

Session::Session(Link& link, RollbackGame& game, const SessionConfig& config)
    : link_(link), game_(game), config_(config) {
    config_.delay = std::clamp(config_.delay, 0, kMaxDelay);
    if (config_.host) {
        std::random_device rd;
        token_ = rd() | 1u;
    } else {
        peerKnown_ = true;
    }
    // A frame count is this side's end from the start.
    if (config_.lastFrame > 0) TakeEnd(config_.lastFrame, EndKind::Done, /*ours=*/true);
}

uint64_t Session::LocalChecksum(int frame) const {
    for (const ChecksumEntry& e : localSums_) {
        if (static_cast<int>(e.frame) == frame) return e.sum;
    }
    return 0;
}

void Session::Send(const Message& m) {
    const std::vector<uint8_t> bytes = Encode(m);
    link_.Send(config_.peer, bytes.data(), bytes.size());
    stats_.sent += 1;
}

void Session::SendBye(ByeReason reason, int frame) {
    Message m;
    m.type = MessageType::Bye;
    m.token = token_;
    m.bye = reason;
    m.byeFrame = static_cast<uint32_t>(frame);
    for (int i = 0; i < kByeCopies; ++i) Send(m);
}

void Session::EndWith(EndReason reason, const std::string& message) {
    if (phase_ == Phase::Ended) return;
    phase_ = Phase::Ended;
    end_ = reason;
    endMessage_ = message;
}

bool Session::TakeEnd(int frame, EndKind kind, bool ours) {
    if (frame <= 0 || kind == EndKind::None) return false;
    if (endFrame_ != 0 && frame >= endFrame_) return false;
    endFrame_ = frame;
    endKind_ = kind;
    endIsOurs_ = ours;
    return true;
}

EndReason Session::OrdinaryEnd() const {
    if (endKind_ == EndKind::Quit) return endIsOurs_ ? EndReason::LocalQuit : EndReason::PeerQuit;
    return EndReason::Done;
}

void Session::SendInputs(int64_t nowMs) {
    Message m;
    m.type = MessageType::Input;
    m.token = token_;
    m.ack = static_cast<uint32_t>(remoteLast_);
    m.frame = static_cast<uint32_t>(frame_);
    const int advantage = advantageCount_ > 0 ? advantageSum_ / advantageCount_ : 0;
    m.advantage = static_cast<int8_t>(std::clamp(advantage, -127, 127));
    m.pingStamp = PingStamp(nowMs);
    if (pingStampSeen_) {
        m.pingEcho = lastPingStamp_;
        m.echoHeldMs = static_cast<uint16_t>(std::clamp<int64_t>(nowMs - pingStampArrivedMs_, 0, 65535));
    }
    if (endIsOurs_) {
        m.endFrame = static_cast<uint32_t>(endFrame_);
        m.endKind = endKind_;
    }
    m.firstFrame = static_cast<uint32_t>(peerAck_ + 1);
    const int last = std::min(localLast_, peerAck_ + kMaxInputsPerDatagram);
    for (int f = peerAck_ + 1; f <= last; ++f) m.inputs.push_back(local_[Slot(f)]);
    sentLast_ = std::max(sentLast_, last);
    const size_t sums = std::min(localSums_.size(), static_cast<size_t>(kMaxChecksumsPerDatagram));
    m.checksums.assign(localSums_.end() - static_cast<std::ptrdiff_t>(sums), localSums_.end());
    Send(m);
    lastSentMs_ = nowMs;
}

void Session::StartPlaying(int64_t nowMs) {
    phase_ = Phase::Playing;
    // The first `delay` frames have no input of this side: they run on nothing pressed.
    localLast_ = endFrame_ > 0 ? std::min(config_.delay, endFrame_) : config_.delay;
    lastHeardMs_ = nowMs;
    lastProgressMs_ = nowMs;
    lastNewInputMs_ = nowMs;
}

void Session::Poll(int64_t nowMs) {
    if (startedMs_ < 0) {
        startedMs_ = nowMs;
        lastHeardMs_ = nowMs;
    }
    Address from;
    while (phase_ != Phase::Ended && link_.Receive(from, buffer_)) {
        stats_.received += 1;
        Message m;
        const ReadResult r = Decode(buffer_.data(), buffer_.size(), m);
        if (r == ReadResult::Junk) {
            stats_.dropped += 1;
            continue;
        }
        // When the datagram reached this machine, not when this pass read it.
        Handle(from, m, nowMs - link_.LastArrivalAgeMs());
    }
    CheckTimeouts(nowMs);
    if (phase_ == Phase::Connecting && !config_.host && nowMs - lastSentMs_ >= kHelloEveryMs) {
        Message hello;
        hello.type = MessageType::Hello;
        hello.version = config_.version;
        hello.code = config_.code;
        Send(hello);
        lastSentMs_ = nowMs;
    }
    if ((phase_ == Phase::Playing || phase_ == Phase::Lingering) && nowMs - lastSentMs_ >= kKeepAliveMs) {
        SendInputs(nowMs);
    }
    if (phase_ == Phase::Lingering) {
        if (lingerSinceMs_ < 0) lingerSinceMs_ = nowMs;
        // The peer has every input it needs, has ended, or has stopped asking.
        if (peerAck_ >= std::min(localLast_, endFrame_) || peerEnded_ || nowMs - lingerSinceMs_ >= kLingerMs) {
            SendInputs(nowMs);
            SendBye(endKind_ == EndKind::Quit ? ByeReason::Quit : ByeReason::Done, endFrame_);
            EndWith(OrdinaryEnd(), "");
        }
    }
}

int64_t Session::SilenceLimit() const {
    // A peer still in its first frames may be loading: that takes long on a
    // slow or busy machine, and nothing can be heard from it meanwhile.
    return peerFrame_ < kLoadingFrames ? kLoadingSilenceMs : kPeerSilenceMs;
}

void Session::CheckTimeouts(int64_t nowMs) {
    switch (phase_) {
        case Phase::Connecting:
            if (!config_.host && nowMs - startedMs_ > kJoinTimeoutMs) {
                EndWith(EndReason::NoHost, "cannot reach the host at " + ToString(config_.peer) + " within " +
                                               std::to_string(kJoinTimeoutMs / 1000) + " seconds");
            } else if (config_.host && config_.hostWaitMs > 0 && nowMs - startedMs_ > config_.hostWaitMs) {
                EndWith(EndReason::NoJoiner, "no player joined within " +
                                                 std::to_string(config_.hostWaitMs / 1000) + " seconds");
            }
            break;
        case Phase::Playing:
        case Phase::Lingering: {
            // Once the peer has ended and every input up to the end is here,
            // this side finishes on its own.
            if (peerEnded_ && remoteLast_ >= endFrame_) break;
            const int64_t limit = SilenceLimit();
            if (nowMs - lastHeardMs_ > limit) {
                EndWith(EndReason::PeerLost, "the other player has not been heard from for " +
                                                 std::to_string(limit / 1000) + " seconds");
            } else if (nowMs - lastProgressMs_ > limit) {
                // Datagrams that bring nothing new keep no game alive.
                EndWith(EndReason::PeerLost, "the other player's game has not moved on for " +
                                                 std::to_string(limit / 1000) + " seconds");
            }
            break;
        }
        case Phase::Ended:
            break;
    }
}

StallNotice Session::Stall(int64_t nowMs) const {
    StallNotice n;
    if (phase_ != Phase::Playing || nowMs - lastNewInputMs_ < kStallNoticeMs) return n;
    // Nothing is awaited once every input up to the end is here.
    if (endFrame_ > 0 && remoteLast_ >= endFrame_) return n;
    const int64_t giveUpAt = std::min(lastHeardMs_, lastProgressMs_) + SilenceLimit();
    n.waiting = true;
    n.secondsLeft = static_cast<int>(std::max<int64_t>(0, (giveUpAt - nowMs + 999) / 1000));
    return n;
}

void Session::Handle(const Address& from, const Message& m, int64_t nowMs) {
    const bool handshake =
        m.type == MessageType::Hello || m.type == MessageType::Welcome || m.type == MessageType::Refuse;
    if (handshake) {
        HandleHandshake(from, m, nowMs);
        return;
    }
    // In play, only the peer's datagrams of this session count.
    if (!peerKnown_ || !(from == config_.peer) || m.protocol != kProtocolVersion || m.token != token_ ||
        phase_ == Phase::Connecting) {
        stats_.dropped += 1;
        return;
    }
    if (m.type == MessageType::Input) {
        HandleInputs(m, nowMs);
        return;
    }
    // A rematch vote belongs to the time after the game (net/rematch.h).
    if (m.type != MessageType::Bye) return;
    lastHeardMs_ = nowMs;
    switch (m.bye) {
        case ByeReason::Desync:
            desyncFrame_ = static_cast<int>(m.byeFrame);
            EndWith(EndReason::Desync, "desync at frame " + std::to_string(desyncFrame_));
            break;
        case ByeReason::Quit:
        case ByeReason::Done: {
            // The peer has ended at its last frame, having every input of ours
            // up to it. This side ends there too, once it has played to it.
            const int frame = static_cast<int>(std::min<uint32_t>(m.byeFrame, 1u << 30));
            if (frame < remoteLast_) {
                stats_.dropped += 1;
                break;
            }
            TakeEnd(frame, m.bye == ByeReason::Quit ? EndKind::Quit : EndKind::Done, /*ours=*/false);
            peerEnded_ = true;
            if (phase_ == Phase::Lingering) EndWith(OrdinaryEnd(), "");
            break;
        }
    }
}

void Session::Notice(const std::string& text, int64_t nowMs) {
    const int64_t before = notices_.Refused();
    if (!notices_.Allow(nowMs)) return;
    noticeLines_.push_back(before > 0 ? text + " (and " + std::to_string(before) + " more refused before)" : text);
}

void Session::Answer(const Address& to, const Message& m, int64_t nowMs) {
    // The joiner hears every answer; strangers a few a second, so that a
    // flood of Hellos cannot make this side send a flood back.
    const bool peer = peerKnown_ && to == config_.peer;
    if (!peer && !answers_.Allow(nowMs)) {
        stats_.unanswered += 1;
        return;
    }
    const std::vector<uint8_t> bytes = Encode(m);
    link_.Send(to, bytes.data(), bytes.size());
    stats_.sent += 1;
}

void Session::HandleHandshake(const Address& from, const Message& m, int64_t nowMs) {
    const bool otherVersion = m.protocol != kProtocolVersion || m.version != config_.version;
    if (config_.host) {
        if (m.type != MessageType::Hello) {
            stats_.dropped += 1;
            return;
        }
        const bool fromPeer = peerKnown_ && from == config_.peer;
        // After a few wrong codes in a second, nobody else is looked at until
        // the next: guessing the code takes days.
        if (!fromPeer && wrongCodes_.Spent(nowMs)) {
            stats_.unanswered += 1;
            return;
        }
        Message answer;
        answer.token = token_;
        answer.version = config_.version;
        answer.type = MessageType::Refuse;
        // After a game, a rematch seats only the player of that game.
        if ((peerKnown_ && !fromPeer) || (config_.onlyPeer && !(from == config_.peer))) {
            answer.refuse = RefuseReason::Busy;
        } else if (otherVersion) {
            answer.refuse = RefuseReason::Version;
            stats_.refusedVersions += 1;
            Notice("refused a player at " + ToString(from) + ": " +
                       VersionPair(config_.version, kProtocolVersion, m.version, m.protocol),
                   nowMs);
        } else if (!config_.code.empty() && m.code != config_.code) {
            answer.refuse = RefuseReason::Code;
            stats_.wrongCodes += 1;
            wrongCodes_.Allow(nowMs);
            Notice("refused a player at " + ToString(from) + ": " +
                       (m.code.empty() ? std::string("no join code") : "a wrong join code") + " (" +
                       std::to_string(stats_.wrongCodes) + " so far)",
                   nowMs);
        } else {
            // A new joiner, or the same one again because our welcome was lost.
            answer.type = MessageType::Welcome;
            answer.start = config_.start;
            if (!peerKnown_) {
                peerKnown_ = true;
                config_.peer = from;
                StartPlaying(nowMs);
            }
        }
        Answer(from, answer, nowMs);
        return;
    }
    // The joiner hears only its host.
    if (!(from == config_.peer)) {
        stats_.dropped += 1;
        return;
    }
    if (m.type == MessageType::Refuse) {
        if (phase_ != Phase::Connecting) return;
        refusal_ = m.refuse;
        peerVersion_ = m.version;
        switch (m.refuse) {
            case RefuseReason::Busy:
                EndWith(EndReason::Refused, "the host at " + ToString(from) + " already has a second player");
                break;
            case RefuseReason::Code:
                EndWith(EndReason::Refused, config_.code.empty()
                                                ? "the host at " + ToString(from) + " asks for a join code"
                                                : "the host at " + ToString(from) + " refused the join code " +
                                                      config_.code);
                break;
            case RefuseReason::Version:
                EndWith(EndReason::Refused, "the host refused to play: " + VersionPair(config_.version, kProtocolVersion,
                                                                                       m.version, m.protocol));
                break;
        }
        return;
    }
    if (m.type != MessageType::Welcome || phase_ != Phase::Connecting) return;
    if (otherVersion) {
        refusal_ = RefuseReason::Version;
        peerVersion_ = m.version;
        EndWith(EndReason::Refused,
                "the host runs another version: " + VersionPair(config_.version, kProtocolVersion, m.version, m.protocol));
        return;
    }
    token_ = m.token;
    config_.start = m.start;
    StartPlaying(nowMs);
}

void Session::HandleInputs(const Message& m, int64_t nowMs) {
    // What no honest peer can send: an acknowledgement of input this side
    // never sent, input past the peer's own end, or an end before input it
    // already sent. Taken, the first would stop this side resending what the
    // peer lacks, and both games would wait for ever.
    const int64_t lastInput = static_cast<int64_t>(m.firstFrame) + static_cast<int64_t>(m.inputs.size()) - 1;
    const bool badAck = m.ack > static_cast<uint32_t>(sentLast_);
    const bool badEnd = m.endKind != EndKind::None &&
                        (static_cast<int64_t>(m.endFrame) < remoteLast_ || lastInput > static_cast<int64_t>(m.endFrame));
    if (badAck || badEnd) {
        stats_.dropped += 1;
        return;
    }
    lastHeardMs_ = nowMs;
    bool news = false;
    bool progress = false;
    if (m.pingEcho != 0) {
        const int rtt = (PingStamp(nowMs) - m.pingEcho + 65535) % 65535 - m.echoHeldMs;
        if (rtt >= 0 && rtt < 10000) stats_.pingMs = stats_.pingMs < 0 ? rtt : (stats_.pingMs * 7 + rtt) / 8;
    }
    lastPingStamp_ = m.pingStamp;
    pingStampArrivedMs_ = nowMs;
    pingStampSeen_ = true;
    const int ack = static_cast<int>(m.ack);
    if (ack > peerAck_) {
        peerAck_ = ack;
        news = progress = true;
    }
    if (static_cast<int>(m.frame) >= peerFrame_ && m.frame < (1u << 30)) {
        progress = progress || static_cast<int>(m.frame) > peerFrame_;
        news = news || static_cast<int>(m.frame) > peerFrame_;
        peerFrame_ = static_cast<int>(m.frame);
        peerAdvantage_ = m.advantage;
    }
    if (m.endKind != EndKind::None) news = TakeEnd(static_cast<int>(m.endFrame), m.endKind, /*ours=*/false) || news;
    for (size_t i = 0; i < m.inputs.size(); ++i) {
        const int64_t f = static_cast<int64_t>(m.firstFrame) + static_cast<int64_t>(i);
        if (f <= remoteLast_) continue;
        // Only the next frame in a row; nothing far ahead of what this side
        // can keep, nor past the end.
        if (f != remoteLast_ + 1 || f > frame_ + kRing / 2 || (endFrame_ > 0 && f > endFrame_)) break;
        const int frame = static_cast<int>(f);
        const uint16_t word = m.inputs[i];
        remote_[Slot(frame)] = word;
        remoteLast_ = frame;
        news = progress = true;
        lastNewInputMs_ = nowMs;
        if (frame <= frame_ && used_[Slot(frame)] != word && (firstWrong_ == 0 || frame < firstWrong_)) {
            firstWrong_ = frame;
        }
    }
    for (const ChecksumEntry& e : m.checksums) {
        const bool known = std::any_of(remoteSums_.begin(), remoteSums_.end(),
                                       [&](const ChecksumEntry& k) { return k.frame == e.frame; });
        if (known) continue;
        remoteSums_.push_back(e);
        if (remoteSums_.size() > kChecksumsKept) remoteSums_.pop_front();
        news = true;
    }
    if (progress) lastProgressMs_ = nowMs;
    if (!news) stats_.stale += 1;
    CompareChecksums();
}

void Session::CompareChecksums() {
    for (const ChecksumEntry& r : remoteSums_) {
        for (const ChecksumEntry& l : localSums_) {
            if (l.frame != r.frame || l.sum == r.sum) continue;
            if (desyncFrame_ == 0 || static_cast<int>(l.frame) < desyncFrame_) desyncFrame_ = static_cast<int>(l.frame);
        }
    }
    if (desyncFrame_ > 0 && phase_ != Phase::Ended) {
        SendBye(ByeReason::Desync, desyncFrame_);
        EndWith(EndReason::Desync, "desync at frame " + std::to_string(desyncFrame_));
    }
}

bool Session::CanAdvance(int64_t) {
    if (phase_ != Phase::Playing) return false;
    if (endFrame_ > 0 && frame_ >= endFrame_) return false;
    if (frame_ + 1 > remoteLast_ + kMaxPrediction) {
        stats_.waitedTicks += 1;
        return false;
    }
    // Holding back one frame at a time, never two passes in a row.
    if (holdFrames_ > 0 && ticksSinceHold_ > 0) {
        holdFrames_ -= 1;
        ticksSinceHold_ = 0;
        stats_.timeSyncWaits += 1;
        stats_.waitedTicks += 1;
        return false;
    }
    return true;
}

uint16_t Session::RemoteInputFor(int frame) const {
    if (frame <= remoteLast_) return remote_[Slot(frame)];
    // Not here yet: the peer is guessed to hold what it held last.
    return remoteLast_ > 0 ? remote_[Slot(remoteLast_)] : 0;
}

void Session::RunOne(int frame, bool rerun) {
    uint16_t inputs[2];
    inputs[LocalPlayer()] = local_[Slot(frame)];
    const uint16_t remote = RemoteInputFor(frame);
    inputs[1 - LocalPlayer()] = remote;
    used_[Slot(frame)] = remote;
    // Only a frame run on a guess can be gone back to: a frame whose input is
    // all here is never loaded again, so its state need not be kept.
    if (frame > remoteLast_) game_.SaveFrame(frame);
    game_.RunFrame(frame, inputs, rerun);
    if (frame % kChecksumInterval == 0) frameSums_[Slot(frame)] = game_.Checksum();
}

void Session::Rewind() {
    // Frames past the end were run on guesses (the peer sends no input past
    // its end), so the state after the last frame is the one kept before the next.
    if (endFrame_ == 0 || frame_ <= endFrame_) return;
    if (firstWrong_ > endFrame_) firstWrong_ = 0;
    if (firstWrong_ == 0) game_.LoadFrame(endFrame_ + 1);
    frame_ = endFrame_;
}

void Session::Rollback() {
    if (firstWrong_ == 0) return;
    const int from = firstWrong_;
    firstWrong_ = 0;
    game_.LoadFrame(from);
    for (int f = from; f <= frame_; ++f) RunOne(f, /*rerun=*/true);
    const int count = frame_ - from + 1;
    stats_.rollbacks += 1;
    stats_.rollbackFrames += count;
    pendingReruns_ += count;
}

void Session::ConfirmFrames() {
    if (firstWrong_ != 0) return;
    int target = std::min(frame_, remoteLast_);
    if (endFrame_ > 0) target = std::min(target, endFrame_);
    for (int f = confirmed_ + 1; f <= target; ++f) {
        game_.FrameConfirmed(f);
        if (f % kChecksumInterval == 0) {
            localSums_.push_back(ChecksumEntry{static_cast<uint32_t>(f), frameSums_[Slot(f)]});
            if (localSums_.size() > kChecksumsKept) localSums_.pop_front();
        }
    }
    confirmed_ = std::max(confirmed_, target);
    CompareChecksums();
    if (phase_ == Phase::Playing && endFrame_ > 0 && confirmed_ >= endFrame_) {
        if (peerEnded_) {
            EndWith(OrdinaryEnd(), "");
            return;
        }
        phase_ = Phase::Lingering;
        lingerSinceMs_ = -1;
    }
}

void Session::Settle() {
    if (phase_ != Phase::Playing && phase_ != Phase::Lingering) return;
    Rewind();
    Rollback();
    ConfirmFrames();
}

void Session::UpdateTimeSync() {
    // Where the peer is now: what it last said, plus the frames it ran while that travelled.
    const int travelFrames = stats_.pingMs > 0 ? static_cast<int>(stats_.pingMs / 2 / kFrameMs) : 0;
    // A frame count the peer claims far from ours counts as far as the
    // prediction window at most: it cannot move the sum out of range.
    const int advantage = frame_ - (peerFrame_ + travelFrames);
    advantageSum_ += std::clamp(advantage, -kRing, kRing);
    advantageCount_ += 1;
    ticksSinceHold_ += 1;
    if (advantageCount_ < kTimeSyncEvery) return;
    const int local = advantageSum_ / advantageCount_;
    // Both sides measure; the one ahead holds back half the difference.
    const int ahead = (local - peerAdvantage_) / 2;
    if (ahead >= 1 && holdFrames_ == 0) holdFrames_ = std::min(ahead, kMaxPrediction);
    advantageSum_ = 0;
    advantageCount_ = 0;
}

void Session::Advance(uint16_t localWord, int64_t nowMs) {
    Rewind();
    Rollback();
    // No input of this side past the end: the peer must not play on it.
    if (endFrame_ == 0 || localLast_ < endFrame_) {
        localLast_ += 1;
        local_[Slot(localLast_)] = localWord;
    }
    RunOne(frame_ + 1, /*rerun=*/false);
    frame_ += 1;
    ConfirmFrames();
    UpdateTimeSync();
    // Reruns of the last second, for the network line.
    for (int i = 0; i < pendingReruns_; ++i) rerunTimes_.push_back(nowMs);
    rerunsThisGameSecond_ += pendingReruns_;
    pendingReruns_ = 0;
    if (frame_ % 60 == 0) {
        rerunsPerGameSecond_.push_back(rerunsThisGameSecond_);
        rerunsThisGameSecond_ = 0;
    }
    while (!rerunTimes_.empty() && nowMs - rerunTimes_.front() >= 1000) rerunTimes_.pop_front();
    stats_.rollbackFramesLastSecond = static_cast<int>(rerunTimes_.size());
    if (phase_ != Phase::Ended) SendInputs(nowMs);
}

void Session::Quit(int64_t nowMs) {
    if (phase_ == Phase::Ended) return;
    if (phase_ == Phase::Connecting) {
        EndWith(EndReason::LocalQuit, "");
        return;
    }
    // Every input this side has sent is played: the peer may already be
    // running frames on them.
    TakeEnd(std::max(localLast_, 1), EndKind::Quit, /*ours=*/true);
    SendInputs(nowMs);
}

void Session::Leave(int64_t nowMs) {
    if (phase_ == Phase::Ended) return;
    if (phase_ != Phase::Connecting) {
        Quit(nowMs);
        SendBye(endKind_ == EndKind::Quit ? ByeReason::Quit : ByeReason::Done, endFrame_);
    }
    EndWith(EndReason::LocalQuit, "");
}

std::vector<std::string> Session::TakeNotices() {
    std::vector<std::string> out;
    out.swap(noticeLines_);
    return out;
}

}  // namespace vm::net
