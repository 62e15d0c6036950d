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

Session::Session(Link& link, RollbackGame& game, const SessionConfig& config)
    : link_(link), game_(game), config_(config) {
    config_.delay = std::clamp(config_.delay, 0, kMaxDelay);
    if (config_.host) {
        std::random_device rd;
        token_ = rd() | 1u;
    } else {
        peerKnown_ = true;
    }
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

void Session::SendInputs(int64_t nowMs) {
    Message m;
    m.type = MessageType::Input;
    m.token = token_;
    m.ack = static_cast<uint32_t>(remoteLast_);
    m.frame = static_cast<uint32_t>(frame_);
    const int advantage = advantageCount_ > 0 ? advantageSum_ / advantageCount_ : 0;
    m.advantage = static_cast<int8_t>(std::clamp(advantage, -127, 127));
    m.pingStamp = PingStamp(nowMs);
    m.pingEcho = pingStampSeen_ ? lastPingStamp_ : 0;
    m.firstFrame = static_cast<uint32_t>(peerAck_ + 1);
    const int last = std::min(localLast_, peerAck_ + kMaxInputsPerDatagram);
    for (int f = peerAck_ + 1; f <= last; ++f) m.inputs.push_back(local_[Slot(f)]);
    const size_t sums = std::min(localSums_.size(), static_cast<size_t>(kMaxChecksumsPerDatagram));
    m.checksums.assign(localSums_.end() - static_cast<std::ptrdiff_t>(sums), localSums_.end());
    Send(m);
    lastSentMs_ = nowMs;
}

void Session::StartPlaying(int64_t nowMs) {
    phase_ = Phase::Playing;
    // The first `delay` frames have no input of this side: they run on nothing pressed.
    localLast_ = config_.delay;
    lastHeardMs_ = nowMs;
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
        Handle(from, m, nowMs);
    }
    CheckTimeouts(nowMs);
    if (phase_ == Phase::Connecting && !config_.host && nowMs - lastSentMs_ >= kHelloEveryMs) {
        Message hello;
        hello.type = MessageType::Hello;
        hello.version = config_.version;
        Send(hello);
        lastSentMs_ = nowMs;
    }
    if ((phase_ == Phase::Playing || phase_ == Phase::Lingering) && nowMs - lastSentMs_ >= kKeepAliveMs) {
        SendInputs(nowMs);
    }
    if (phase_ == Phase::Lingering) {
        if (lingerSinceMs_ < 0) lingerSinceMs_ = nowMs;
        // The peer has every input it needs, or has stopped asking.
        if (peerAck_ >= config_.lastFrame || nowMs - lingerSinceMs_ >= kLingerMs) {
            SendInputs(nowMs);
            SendBye(ByeReason::Done, confirmed_);
            EndWith(EndReason::Done, "");
        }
    }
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
        case Phase::Lingering:
            if (nowMs - lastHeardMs_ > kPeerSilenceMs) {
                EndWith(EndReason::PeerLost, "the other player has not been heard from for " +
                                                 std::to_string(kPeerSilenceMs / 1000) + " seconds");
            }
            break;
        case Phase::Ended:
            break;
    }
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
    lastHeardMs_ = nowMs;
    if (m.type == MessageType::Input) {
        HandleInputs(m, nowMs);
        return;
    }
    // A rematch vote belongs to the time after the game (net/rematch.h).
    if (m.type != MessageType::Bye) return;
    switch (m.bye) {
        case ByeReason::Desync:
            desyncFrame_ = static_cast<int>(m.byeFrame);
            EndWith(EndReason::Desync, "desync at frame " + std::to_string(desyncFrame_));
            break;
        case ByeReason::Quit:
            EndWith(EndReason::PeerQuit, "the other player left the game");
            break;
        case ByeReason::Done:
            // The peer had all it needed of ours; it may have sent its last inputs too.
            if (phase_ == Phase::Lingering) {
                EndWith(EndReason::Done, "");
            }
            break;
    }
}

void Session::HandleHandshake(const Address& from, const Message& m, int64_t nowMs) {
    const bool otherVersion = m.protocol != kProtocolVersion || m.version != config_.version;
    if (config_.host) {
        if (m.type != MessageType::Hello) {
            stats_.dropped += 1;
            return;
        }
        Message answer;
        answer.token = token_;
        answer.version = config_.version;
        if ((peerKnown_ || config_.onlyPeer) && !(from == config_.peer)) {
            answer.type = MessageType::Refuse;
            answer.refuse = RefuseReason::Busy;
        } else if (otherVersion) {
            answer.type = MessageType::Refuse;
            answer.refuse = RefuseReason::Version;
            notices_.push_back("refused a player at " + ToString(from) + ": " +
                               VersionPair(config_.version, kProtocolVersion, m.version, m.protocol));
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
        const std::vector<uint8_t> bytes = Encode(answer);
        link_.Send(from, bytes.data(), bytes.size());
        stats_.sent += 1;
        return;
    }
    // The joiner hears only its host.
    if (!(from == config_.peer)) {
        stats_.dropped += 1;
        return;
    }
    if (m.type == MessageType::Refuse) {
        if (phase_ != Phase::Connecting) return;
        if (m.refuse == RefuseReason::Busy) {
            EndWith(EndReason::Refused, "the host at " + ToString(from) + " already has a second player");
        } else {
            EndWith(EndReason::Refused, "the host refused to play: " +
                                            VersionPair(config_.version, kProtocolVersion, m.version, m.protocol));
        }
        return;
    }
    if (m.type != MessageType::Welcome || phase_ != Phase::Connecting) return;
    if (otherVersion) {
        EndWith(EndReason::Refused,
                "the host runs another version: " + VersionPair(config_.version, kProtocolVersion, m.version, m.protocol));
        return;
    }
    token_ = m.token;
    config_.start = m.start;
    StartPlaying(nowMs);
}

void Session::HandleInputs(const Message& m, int64_t nowMs) {
    bool news = false;
    if (m.pingEcho != 0) {
        const int rtt = (PingStamp(nowMs) - m.pingEcho + 65535) % 65535;
        if (rtt < 10000) stats_.pingMs = stats_.pingMs < 0 ? rtt : (stats_.pingMs * 7 + rtt) / 8;
    }
    lastPingStamp_ = m.pingStamp;
    pingStampSeen_ = true;
    const int ack = std::min(static_cast<int>(std::min<uint32_t>(m.ack, 1u << 30)), localLast_);
    if (ack > peerAck_) {
        peerAck_ = ack;
        news = true;
    }
    if (static_cast<int>(m.frame) >= peerFrame_ && m.frame < (1u << 30)) {
        news = news || static_cast<int>(m.frame) > peerFrame_;
        peerFrame_ = static_cast<int>(m.frame);
        peerAdvantage_ = m.advantage;
    }
    for (size_t i = 0; i < m.inputs.size(); ++i) {
        const int64_t f = static_cast<int64_t>(m.firstFrame) + static_cast<int64_t>(i);
        if (f <= remoteLast_) continue;
        // Only the next frame in a row; nothing far ahead of what this side can keep.
        if (f != remoteLast_ + 1 || f > frame_ + kRing / 2) break;
        const int frame = static_cast<int>(f);
        const uint16_t word = m.inputs[i];
        remote_[Slot(frame)] = word;
        remoteLast_ = frame;
        news = true;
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
    if (config_.lastFrame > 0 && frame_ >= config_.lastFrame) return false;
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
    const int target = std::min(frame_, remoteLast_);
    for (int f = confirmed_ + 1; f <= target; ++f) {
        game_.FrameConfirmed(f);
        if (f % kChecksumInterval == 0) {
            localSums_.push_back(ChecksumEntry{static_cast<uint32_t>(f), frameSums_[Slot(f)]});
            if (localSums_.size() > kChecksumsKept) localSums_.pop_front();
        }
    }
    confirmed_ = std::max(confirmed_, target);
    CompareChecksums();
    if (phase_ == Phase::Playing && config_.lastFrame > 0 && confirmed_ >= config_.lastFrame) {
        phase_ = Phase::Lingering;
        lingerSinceMs_ = -1;
    }
}

void Session::Settle() {
    if (phase_ != Phase::Playing && phase_ != Phase::Lingering) return;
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
    Rollback();
    localLast_ += 1;
    local_[Slot(localLast_)] = localWord;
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

void Session::Quit(int64_t) {
    if (phase_ == Phase::Ended) return;
    if (peerKnown_ && phase_ != Phase::Connecting) SendBye(ByeReason::Quit, frame_);
    EndWith(EndReason::LocalQuit, "");
}

std::vector<std::string> Session::TakeNotices() {
    std::vector<std::string> out;
    out.swap(notices_);
    return out;
}

}  // namespace vm::net
