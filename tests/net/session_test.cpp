// The rollback session between two peers over an in-memory link, with a small
// deterministic game whose state is one number.
#include "net/session.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vm::net {
namespace {

constexpr const char* kVersion = "1.0.0";

// A game whose state mixes every frame's inputs; it keeps the states it was
// asked to save and what each confirmed frame left.
class ToyGame final : public RollbackGame {
   public:
    uint64_t state = 1469598103934665603ull;
    std::map<int, uint64_t> saved;
    std::map<int, uint64_t> confirmed;  // frame -> state after it
    std::map<int, uint64_t> lastRun;    // frame -> state after its latest run
    std::vector<int> loads;
    int reruns = 0;
    int corruptAt = 0;  // adds a fault to the state after this frame (a desync)

    static uint64_t Mix(uint64_t s, int frame, const uint16_t (&in)[2]) {
        s ^= static_cast<uint64_t>(frame) * 0x9E3779B97F4A7C15ull;
        s = (s ^ in[0]) * 1099511628211ull;
        s = (s ^ (static_cast<uint64_t>(in[1]) << 16)) * 1099511628211ull;
        return s;
    }
    void SaveFrame(int frame) override { saved[frame] = state; }
    void LoadFrame(int frame) override {
        loads.push_back(frame);
        state = saved.at(frame);
    }
    void RunFrame(int frame, const uint16_t (&inputs)[2], bool rerun) override {
        state = Mix(state, frame, inputs);
        if (frame == corruptAt) state += 1;
        reruns += rerun ? 1 : 0;
        lastRun[frame] = state;
    }
    uint64_t Checksum() override { return state; }
    void FrameConfirmed(int frame) override {
        ASSERT_EQ(confirmed.count(frame), 0u) << "frame " << frame << " confirmed twice";
        ASSERT_EQ(frame, static_cast<int>(confirmed.size()) + 1) << "confirmed out of order";
        confirmed[frame] = lastRun.at(frame);
    }
};

// What a player presses at its k-th frame: changes every few frames.
uint16_t Pressed(int side, int k) {
    return static_cast<uint16_t>(((k / (7 + side * 3)) * 2654435761u >> (side * 5)) & 0x7ff);
}

// The states the game goes through when every input arrives in time.
std::vector<uint64_t> Reference(int frames, int hostDelay, int joinDelay) {
    std::vector<uint64_t> out(frames + 1);
    uint64_t s = ToyGame().state;
    for (int f = 1; f <= frames; ++f) {
        const uint16_t in[2] = {f > hostDelay ? Pressed(0, f - hostDelay) : uint16_t{0},
                                f > joinDelay ? Pressed(1, f - joinDelay) : uint16_t{0}};
        s = ToyGame::Mix(s, f, in);
        out[f] = s;
    }
    return out;
}

struct Pair {
    MemoryNetwork net;
    ToyGame games[2];
    std::unique_ptr<Session> sessions[2];
    int64_t now = 0;
    int calls[2] = {0, 0};  // Advance calls per side

    Pair(LinkFaults faults, int frames, int hostDelay = 2, int joinDelay = 2, uint32_t seed = 7)
        : net(faults, seed) {
        SessionConfig host;
        host.host = true;
        host.delay = hostDelay;
        host.version = kVersion;
        host.lastFrame = frames;
        host.start.seed = 1234;
        SessionConfig join;
        join.host = false;
        join.peer = net.AddressOf(0);
        join.delay = joinDelay;
        join.version = kVersion;
        join.lastFrame = frames;
        sessions[0] = std::make_unique<Session>(net.Endpoint(0), games[0], host);
        sessions[1] = std::make_unique<Session>(net.Endpoint(1), games[1], join);
    }

    // One pass of side `s` at the current time.
    void Tick(int s) {
        Session& session = *sessions[s];
        session.Poll(now);
        session.Settle();
        if (session.CanAdvance(now)) {
            calls[s] += 1;
            session.Advance(Pressed(s, calls[s]), now);
        }
    }

    // Gives each side its own frame count (before the first tick).
    void SetFrames(int hostFrames, int joinFrames) {
        SessionConfig host;
        host.version = kVersion;
        host.lastFrame = hostFrames;
        host.start.seed = 1234;
        SessionConfig join;
        join.host = false;
        join.peer = net.AddressOf(0);
        join.version = kVersion;
        join.lastFrame = joinFrames;
        sessions[0] = std::make_unique<Session>(net.Endpoint(0), games[0], host);
        sessions[1] = std::make_unique<Session>(net.Endpoint(1), games[1], join);
    }

    // Both sides tick every `stepMs` until both have ended or `limitMs` passed.
    void Run(int stepMs, int64_t limitMs, int lateStartMs = 0) {
        for (; now < limitMs; now += stepMs) {
            net.SetTime(now);
            Tick(0);
            if (now >= lateStartMs) Tick(1);
            if (sessions[0]->GetPhase() == Phase::Ended && sessions[1]->GetPhase() == Phase::Ended) return;
        }
    }
};

struct LinkCase {
    const char* name;
    LinkFaults faults;
    int hostDelay;
    int joinDelay;
};

class SessionOverLinks : public testing::TestWithParam<LinkCase> {};

TEST_P(SessionOverLinks, BothSidesConfirmEveryFrameAsIfAllInputsWereOnTime) {
    const LinkCase& c = GetParam();
    constexpr int kFrames = 1200;
    Pair pair(c.faults, kFrames, c.hostDelay, c.joinDelay);
    pair.Run(16, 120000);
    const std::vector<uint64_t> expected = Reference(kFrames, c.hostDelay, c.joinDelay);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(pair.sessions[s]->GetEndReason(), EndReason::Done) << pair.sessions[s]->EndMessage();
        ASSERT_EQ(pair.games[s].confirmed.size(), static_cast<size_t>(kFrames));
        for (int f = 1; f <= kFrames; ++f) {
            ASSERT_EQ(pair.games[s].confirmed[f], expected[f]) << "frame " << f;
        }
        // The whole game ends in the state of its last frame: no rerun left undone.
        EXPECT_EQ(pair.games[s].state, expected[kFrames]);
    }
    if (c.faults.delayMs >= 50) {
        // A guess the real input proved wrong was put right by running again.
        EXPECT_GT(pair.games[0].reruns + pair.games[1].reruns, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SessionOverLinks,
    testing::Values(LinkCase{"Perfect", {}, 2, 2}, LinkCase{"NoDelayFrames", {}, 0, 0},
                    LinkCase{"Lossy", {60, 25, 5, 2}, 2, 2}, LinkCase{"VeryLossy", {30, 20, 30, 10}, 2, 2},
                    LinkCase{"UnevenDelays", {80, 40, 5, 2}, 0, 8}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

TEST(SessionRollback, GoesBackToTheFirstFrameWhoseGuessWasWrong) {
    // The joiner changes its input at its 10th frame (frame 10 with no delay);
    // the host has guessed "unchanged" for the frames it ran meanwhile.
    MemoryNetwork net({100, 0, 0, 0}, 1);
    ToyGame host, join;
    SessionConfig hc;
    hc.delay = 0;
    hc.version = kVersion;
    SessionConfig jc;
    jc.host = false;
    jc.peer = net.AddressOf(0);
    jc.delay = 0;
    jc.version = kVersion;
    Session h(net.Endpoint(0), host, hc), j(net.Endpoint(1), join, jc);
    int k[2] = {0, 0};
    for (int64_t now = 0; now < 3000; now += 16) {
        net.SetTime(now);
        h.Poll(now);
        h.Settle();
        if (h.CanAdvance(now)) h.Advance(0, now), ++k[0];
        j.Poll(now);
        j.Settle();
        if (j.CanAdvance(now)) {
            ++k[1];
            j.Advance(k[1] >= 10 ? 0x10 : 0, now);
        }
    }
    ASSERT_FALSE(host.loads.empty());
    EXPECT_EQ(host.loads.front(), 10);
    // Nothing before frame 10 was wrong, so nothing before it ran again.
    for (int f : host.loads) EXPECT_GE(f, 10);
    EXPECT_EQ(host.confirmed.at(10), join.confirmed.at(10));
}

TEST(SessionRollback, NeverRunsMoreThanEightFramesPastThePeersInputs) {
    Pair pair({}, 0);
    pair.Run(16, 500);  // connected and playing
    ASSERT_EQ(pair.sessions[0]->GetPhase(), Phase::Playing);
    pair.net.Cut(1);
    const int peerInputs = pair.sessions[0]->Frame();
    for (int i = 0; i < 200; ++i) {
        pair.now += 16;
        pair.net.SetTime(pair.now);
        pair.Tick(0);
    }
    // The joiner had sent inputs up to its frame + delay at most.
    EXPECT_LE(pair.sessions[0]->Frame(), peerInputs + 2 + kMaxPrediction + 2);
    EXPECT_GT(pair.sessions[0]->Stats().waitedTicks, 150);
    EXPECT_EQ(pair.sessions[0]->GetPhase(), Phase::Playing);
}

// How one side's game ends: its frame count runs out, or its player leaves
// once it has run `quitAt` frames.
struct EndCase {
    const char* name;
    int hostFrames, joinFrames;
    int quitter, quitAt;  // quitter -1: nobody leaves
    EndReason host, join;
};

class SessionEndsOnBothSides : public testing::TestWithParam<EndCase> {};

TEST_P(SessionEndsOnBothSides, AtTheSameFrameTheSameWay) {
    const EndCase& c = GetParam();
    Pair pair({60, 25, 5, 2}, 0);
    pair.SetFrames(c.hostFrames, c.joinFrames);
    for (; pair.now < 120000; pair.now += 16) {
        pair.net.SetTime(pair.now);
        for (int s = 0; s < 2; ++s) {
            pair.Tick(s);
            if (s == c.quitter && pair.sessions[s]->Frame() == c.quitAt) pair.sessions[s]->Quit(pair.now);
        }
        if (pair.sessions[0]->GetPhase() == Phase::Ended && pair.sessions[1]->GetPhase() == Phase::Ended) break;
    }
    const int end = pair.sessions[0]->EndFrame();
    // A player who leaves has sent input for its next `delay` frames: they are played.
    EXPECT_EQ(end, c.quitter >= 0 ? c.quitAt + 2 : std::min(c.hostFrames, c.joinFrames));
    const std::vector<uint64_t> expected = Reference(end, 2, 2);
    EXPECT_EQ(pair.sessions[0]->GetEndReason(), c.host) << pair.sessions[0]->EndMessage();
    EXPECT_EQ(pair.sessions[1]->GetEndReason(), c.join) << pair.sessions[1]->EndMessage();
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(pair.sessions[s]->EndFrame(), end);
        EXPECT_EQ(pair.sessions[s]->ConfirmedFrame(), end);
        ASSERT_EQ(pair.games[s].confirmed.size(), static_cast<size_t>(end));
        EXPECT_EQ(pair.games[s].confirmed[end], expected[end]);
        // A side that had run past the end on guesses went back to it.
        EXPECT_EQ(pair.games[s].state, expected[end]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SessionEndsOnBothSides,
    testing::Values(EndCase{"TheJoinersFramesRunOut", 900, 500, -1, 0, EndReason::Done, EndReason::Done},
                    EndCase{"TheHostsFramesRunOut", 500, 900, -1, 0, EndReason::Done, EndReason::Done},
                    EndCase{"TheSameFrames", 700, 700, -1, 0, EndReason::Done, EndReason::Done},
                    EndCase{"TheHostLeaves", 0, 0, 0, 400, EndReason::LocalQuit, EndReason::PeerQuit},
                    EndCase{"TheJoinerLeaves", 0, 0, 1, 400, EndReason::PeerQuit, EndReason::LocalQuit},
                    EndCase{"TheJoinerLeavesBeforeTheHostsEnd", 900, 0, 1, 300, EndReason::PeerQuit,
                            EndReason::LocalQuit}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(SessionEnds, APlayerWhoLeavesAtOnceEndsBothUnlessItsLastWordsAreLost) {
    // The joiner leaves at once (its window closed): its last inputs and its
    // goodbye go out together. Arrived, the host plays to the same last
    // frame and ends as the joiner did; lost, the joiner has vanished.
    for (const bool lost : {false, true}) {
        SCOPED_TRACE(lost);
        Pair pair({30, 10, 0, 0}, 0);
        pair.Run(16, 2000);
        if (lost) pair.net.Cut(1);
        pair.sessions[1]->Leave(pair.now);
        EXPECT_EQ(pair.sessions[1]->GetEndReason(), EndReason::LocalQuit);
        pair.Run(16, pair.now + 20000);
        EXPECT_EQ(pair.sessions[0]->GetEndReason(), lost ? EndReason::PeerLost : EndReason::PeerQuit);
        if (!lost) {
            EXPECT_EQ(pair.sessions[0]->ConfirmedFrame(), pair.sessions[1]->EndFrame());
        }
    }
}

TEST(SessionEnds, ASilentPeerIsLostAfterFiveSeconds) {
    Pair pair({}, 0);
    pair.Run(16, 1000);
    pair.net.Cut(1);
    // The joiner's last datagram went out in the last pass, one step ago.
    const int64_t lastSentAt = pair.now - 16;
    while (pair.sessions[0]->GetPhase() != Phase::Ended && pair.now < lastSentAt + 20000) {
        pair.now += 16;
        pair.net.SetTime(pair.now);
        pair.Tick(0);
    }
    EXPECT_EQ(pair.sessions[0]->GetEndReason(), EndReason::PeerLost);
    EXPECT_GE(pair.now - lastSentAt, kPeerSilenceMs);
    EXPECT_LE(pair.now - lastSentAt, kPeerSilenceMs + 100);
}

TEST(SessionEnds, APeerThatSendsNothingNewIsLostAfterFiveSeconds) {
    // The joiner's game stops (it no longer runs frames) while its datagrams
    // still come: they bring nothing new, and keep no game alive.
    Pair pair({}, 0);
    pair.Run(16, 2000);
    const int64_t stuckAt = pair.now;
    while (pair.sessions[0]->GetPhase() != Phase::Ended && pair.now < stuckAt + 20000) {
        pair.now += 16;
        pair.net.SetTime(pair.now);
        pair.Tick(0);
        pair.sessions[1]->Poll(pair.now);
    }
    EXPECT_EQ(pair.sessions[0]->GetEndReason(), EndReason::PeerLost);
    EXPECT_NE(pair.sessions[0]->EndMessage().find("has not moved on"), std::string::npos);
    EXPECT_GE(pair.now - stuckAt, kPeerSilenceMs);
    EXPECT_LE(pair.now - stuckAt, kPeerSilenceMs + 500);
}

TEST(SessionEnds, AForgedAcknowledgementIsRefusedAndTheGameGoesOn) {
    // Someone on the path acknowledges inputs the host never sent, while
    // many datagrams are lost: believed, the host would stop resending what
    // the joiner lacks, and both games would wait for ever.
    constexpr int kFrames = 900;
    Pair pair({30, 20, 30, 10}, kFrames);
    bool forged = false;
    for (; pair.now < 120000; pair.now += 16) {
        pair.net.SetTime(pair.now);
        pair.Tick(0);
        pair.Tick(1);
        Message m;
        const std::vector<uint8_t>& seen = pair.net.LastSent(1);
        if (!forged && pair.sessions[0]->Frame() >= 300 &&
            Decode(seen.data(), seen.size(), m) == ReadResult::Ok && m.type == MessageType::Input) {
            m.ack = static_cast<uint32_t>(pair.sessions[0]->Frame() + 40);
            const int64_t droppedBefore = pair.sessions[0]->Stats().dropped;
            pair.net.Inject(0, pair.net.AddressOf(1), Encode(m));
            pair.sessions[0]->Poll(pair.now);
            EXPECT_EQ(pair.sessions[0]->Stats().dropped, droppedBefore + 1);
            forged = true;
        }
        if (pair.sessions[0]->GetPhase() == Phase::Ended && pair.sessions[1]->GetPhase() == Phase::Ended) break;
    }
    ASSERT_TRUE(forged);
    const std::vector<uint64_t> expected = Reference(kFrames, 2, 2);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(pair.sessions[s]->GetEndReason(), EndReason::Done) << pair.sessions[s]->EndMessage();
        EXPECT_EQ(pair.games[s].state, expected[kFrames]);
    }
}

TEST(SessionEnds, AStartThatLoadsLongIsWaitedForButNotForEver) {
    // The joiner's first frame (the game's data loading) takes 8 s on a busy
    // machine: nothing is heard from it meanwhile, and the game goes on after.
    for (const bool comesBack : {true, false}) {
        SCOPED_TRACE(comesBack);
        constexpr int kFrames = 300;
        Pair pair({20, 5, 0, 0}, kFrames);
        int64_t loadingSince = -1;
        for (; pair.now < 120000; pair.now += 16) {
            pair.net.SetTime(pair.now);
            pair.Tick(0);
            // The joiner's first frame starts the load: it is not heard from until it ends.
            const bool loading = loadingSince >= 0 && (!comesBack || pair.now < loadingSince + 8000);
            if (!loading) {
                pair.Tick(1);
                if (loadingSince < 0 && pair.sessions[1]->Frame() >= 1) loadingSince = pair.now;
            }
            if (pair.sessions[0]->GetPhase() == Phase::Ended && pair.sessions[1]->GetPhase() == Phase::Ended) break;
            if (!comesBack && pair.sessions[0]->GetPhase() == Phase::Ended) break;
        }
        if (comesBack) {
            EXPECT_EQ(pair.sessions[0]->GetEndReason(), EndReason::Done) << pair.sessions[0]->EndMessage();
            EXPECT_EQ(pair.sessions[1]->GetEndReason(), EndReason::Done) << pair.sessions[1]->EndMessage();
        } else {
            // A peer that never finishes loading is lost after the longer limit.
            EXPECT_EQ(pair.sessions[0]->GetEndReason(), EndReason::PeerLost);
            EXPECT_GE(pair.now - loadingSince, kLoadingSilenceMs);
            EXPECT_LE(pair.now - loadingSince, kLoadingSilenceMs + 500);
        }
    }
}

TEST(SessionStall, TheWaitIsToldAfterHalfASecondWithTheSecondsLeft) {
    // Through the lossy link of a distant friend, a game never looks stalled.
    Pair pair({60, 25, 5, 2}, 0);
    for (; pair.now < 6000; pair.now += 16) {
        pair.net.SetTime(pair.now);
        pair.Tick(0);
        pair.Tick(1);
        ASSERT_FALSE(pair.sessions[0]->Stall(pair.now).waiting) << pair.now;
        ASSERT_FALSE(pair.sessions[1]->Stall(pair.now).waiting) << pair.now;
    }
    // Then the joiner is gone: its last datagrams are in flight for 85 ms at most.
    pair.net.Cut(1);
    const int64_t cutAt = pair.now;
    struct Look {
        int64_t after;
        bool waiting;
        int secondsLeft;
    };
    for (const Look& look : {Look{400, false, 0}, Look{700, true, 5}, Look{3200, true, 2}, Look{4800, true, 1}}) {
        while (pair.now < cutAt + look.after) {
            pair.now += 16;
            pair.net.SetTime(pair.now);
            pair.Tick(0);
        }
        const StallNotice n = pair.sessions[0]->Stall(pair.now);
        EXPECT_EQ(n.waiting, look.waiting) << look.after;
        if (look.waiting) {
            EXPECT_EQ(n.secondsLeft, look.secondsLeft) << look.after;
        }
    }
}

TEST(SessionStats, BothSidesMeasureTheLinksRoundTripWhateverTheirLoopsWait) {
    // 40 ms each way. The host looks at the link every 16 ms, the joiner
    // (a slow machine) every 48 ms: how long a datagram waited to be read,
    // or an answer to be sent, is no part of the ping.
    Pair pair({40, 0, 0, 0}, 0);
    for (; pair.now < 6000; pair.now += 16) {
        pair.net.SetTime(pair.now);
        pair.Tick(0);
        if (pair.now % 48 == 0) pair.Tick(1);
    }
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GE(pair.sessions[s]->Stats().pingMs, 78);
        EXPECT_LE(pair.sessions[s]->Stats().pingMs, 82);
    }
}

TEST(SessionEnds, ADesyncIsNamedAtTheFirstCheckedFrameOnBothSides) {
    Pair pair({40, 10, 3, 1}, 600);
    pair.games[1].corruptAt = 75;  // the joiner's world goes wrong in frame 75
    pair.Run(16, 60000);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(pair.sessions[s]->GetEndReason(), EndReason::Desync);
        EXPECT_EQ(pair.sessions[s]->DesyncFrame(), 120);
        EXPECT_NE(pair.sessions[s]->EndMessage().find("frame 120"), std::string::npos);
    }
}

TEST(SessionEnds, AJoinerWithNoHostGivesUpAfterTenSeconds) {
    MemoryNetwork net({}, 1);
    ToyGame game;
    SessionConfig jc;
    jc.host = false;
    jc.peer = net.AddressOf(0);
    jc.version = kVersion;
    Session j(net.Endpoint(1), game, jc);
    int64_t now = 0;
    for (; j.GetPhase() != Phase::Ended && now < 30000; now += 50) j.Poll(now);
    EXPECT_EQ(j.GetEndReason(), EndReason::NoHost);
    EXPECT_GT(now, kJoinTimeoutMs);
    EXPECT_LE(now, kJoinTimeoutMs + 100);
}

TEST(SessionHandshake, TheJoinerTakesTheHostsStart) {
    Pair pair({}, 60);
    pair.sessions[0] = std::make_unique<Session>(pair.net.Endpoint(0), pair.games[0], [] {
        SessionConfig c;
        c.version = kVersion;
        c.lastFrame = 60;
        c.start = Start{99, 2, 3, 120, 5};
        return c;
    }());
    pair.Run(16, 10000);
    const Start& s = pair.sessions[1]->GetStart();
    EXPECT_EQ(s.seed, 99u);
    EXPECT_EQ(s.practice, 2);
    EXPECT_EQ(s.stage, 3);
    EXPECT_EQ(s.power, 120);
    EXPECT_EQ(s.lives, 5);
}

TEST(SessionHandshake, AnotherVersionIsRefusedNamingBoth) {
    MemoryNetwork net({}, 1);
    ToyGame a, b;
    SessionConfig hc;
    hc.version = "1.0.0";
    SessionConfig jc;
    jc.host = false;
    jc.peer = net.AddressOf(0);
    jc.version = "0.9.1";
    Session h(net.Endpoint(0), a, hc), j(net.Endpoint(1), b, jc);
    for (int64_t now = 0; now < 2000 && j.GetPhase() != Phase::Ended; now += 16) {
        net.SetTime(now);
        h.Poll(now);
        j.Poll(now);
    }
    EXPECT_EQ(j.GetEndReason(), EndReason::Refused);
    EXPECT_NE(j.EndMessage().find("0.9.1"), std::string::npos);
    EXPECT_NE(j.EndMessage().find("1.0.0"), std::string::npos);
    // The host keeps waiting for a player of its own version, and says whom it refused.
    EXPECT_EQ(h.GetPhase(), Phase::Connecting);
    const std::vector<std::string> notices = h.TakeNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices[0].find("0.9.1"), std::string::npos);
}

TEST(SessionHandshake, AHelloOfAnotherProtocolIsRefusedNamingBothProtocols) {
    MemoryNetwork net({}, 1);
    ToyGame a;
    SessionConfig hc;
    hc.version = kVersion;
    Session h(net.Endpoint(0), a, hc);
    Message hello;
    hello.protocol = kProtocolVersion + 1;
    hello.version = kVersion;
    net.Inject(0, net.AddressOf(1), Encode(hello));
    h.Poll(0);
    EXPECT_EQ(h.GetPhase(), Phase::Connecting);
    const std::vector<std::string> notices = h.TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("protocol " + std::to_string(kProtocolVersion + 1)), std::string::npos);
    // The refusal went back to the sender, readable whatever its protocol.
    Address from;
    std::vector<uint8_t> reply;
    ASSERT_TRUE(net.Endpoint(1).Receive(from, reply));
    Message m;
    ASSERT_EQ(Decode(reply.data(), reply.size(), m), ReadResult::Ok);
    EXPECT_EQ(m.type, MessageType::Refuse);
    EXPECT_EQ(m.refuse, RefuseReason::Version);
}

// A host with a join code, and a Hello sent to it.
struct HostWithCode {
    MemoryNetwork net{{}, 1};
    ToyGame game;
    std::unique_ptr<Session> host;
    explicit HostWithCode(const std::string& code) {
        SessionConfig c;
        c.version = kVersion;
        c.code = code;
        host = std::make_unique<Session>(net.Endpoint(0), game, c);
    }
    void Hello(const Address& from, const std::string& code, const std::string& version = kVersion) {
        Message m;
        m.version = version;
        m.code = code;
        net.Inject(0, from, Encode(m));
    }
    // The answers that came back to endpoint 1, by type.
    std::vector<Message> Answers() {
        std::vector<Message> out;
        Address from;
        std::vector<uint8_t> data;
        while (net.Endpoint(1).Receive(from, data)) {
            Message m;
            if (Decode(data.data(), data.size(), m) == ReadResult::Ok) out.push_back(m);
        }
        return out;
    }
};

TEST(SessionHandshake, OnlyTheRightJoinCodeTakesTheSeat) {
    struct CodeCase {
        const char* code;
        bool seated;
    };
    for (const CodeCase& c : {CodeCase{"", false}, CodeCase{"K4PZ8", false}, CodeCase{"K4PZ", false},
                              CodeCase{"K4PZ7", true}}) {
        SCOPED_TRACE(c.code);
        HostWithCode h("K4PZ7");
        h.Hello(h.net.AddressOf(1), c.code);
        h.host->Poll(0);
        std::vector<Message> answers = h.Answers();
        // Once seated, the game's own datagrams follow the welcome.
        std::erase_if(answers, [](const Message& m) { return m.type == MessageType::Input; });
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(h.host->GetPhase(), c.seated ? Phase::Playing : Phase::Connecting);
        EXPECT_EQ(answers[0].type, c.seated ? MessageType::Welcome : MessageType::Refuse);
        if (!c.seated) {
            EXPECT_EQ(answers[0].refuse, RefuseReason::Code);
            EXPECT_EQ(h.host->Stats().wrongCodes, 1);
            ASSERT_EQ(h.host->TakeNotices().size(), 1u);
        }
    }
}

TEST(SessionHandshake, AJoinerToldItsCodeIsWrongSaysSo) {
    MemoryNetwork net({}, 1);
    ToyGame a, b;
    SessionConfig hc;
    hc.version = kVersion;
    hc.code = "K4PZ7";
    SessionConfig jc;
    jc.host = false;
    jc.peer = net.AddressOf(0);
    jc.version = kVersion;
    jc.code = "K4PZ8";
    Session h(net.Endpoint(0), a, hc), j(net.Endpoint(1), b, jc);
    for (int64_t now = 0; now < 2000 && j.GetPhase() != Phase::Ended; now += 16) {
        net.SetTime(now);
        h.Poll(now);
        j.Poll(now);
    }
    EXPECT_EQ(j.GetEndReason(), EndReason::Refused);
    EXPECT_EQ(j.Refusal(), RefuseReason::Code);
    EXPECT_EQ(h.GetPhase(), Phase::Connecting);
}

TEST(SessionHandshake, GuessingTheCodeIsSlowedAndTheFriendStillGetsIn) {
    HostWithCode h("K4PZ7");
    // A flood of guesses from many addresses within one second.
    for (uint32_t i = 0; i < 20000; ++i) h.Hello(Address{0x0b000000u + i, 9}, "AAAA");
    h.host->Poll(0);
    EXPECT_EQ(h.host->GetPhase(), Phase::Connecting);
    // Only a handful were looked at; the rest cost nothing, not even an answer.
    EXPECT_LE(h.host->Stats().wrongCodes, 5);
    EXPECT_GE(h.host->Stats().unanswered, 20000 - 5);
    EXPECT_LE(h.host->TakeNotices().size(), 1u);
    // A second later the friend's Hello is looked at and welcomed.
    h.net.SetTime(1000);
    h.Hello(h.net.AddressOf(1), "K4PZ7");
    h.host->Poll(1000);
    EXPECT_EQ(h.host->GetPhase(), Phase::Playing);
    EXPECT_EQ(h.host->Peer(), h.net.AddressOf(1));
}

TEST(SessionHandshake, AFloodOfAnotherVersionGetsFewAnswersAndFewLines) {
    HostWithCode h("");
    for (int i = 0; i < 20000; ++i) h.Hello(h.net.AddressOf(1), "", "0.0.1");
    h.host->Poll(0);
    const std::vector<Message> answers = h.Answers();
    EXPECT_GE(answers.size(), 1u);
    EXPECT_LE(answers.size(), 8u);
    EXPECT_EQ(h.host->Stats().refusedVersions, 20000);
    EXPECT_EQ(h.host->TakeNotices().size(), 1u);
    // The next second's line says how many were left unsaid.
    h.net.SetTime(1000);
    h.Hello(h.net.AddressOf(1), "", "0.0.1");
    h.host->Poll(1000);
    const std::vector<std::string> later = h.host->TakeNotices();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0].find("19999 more"), std::string::npos) << later[0];
    EXPECT_EQ(h.Answers().size(), 1u);
}

TEST(SessionHandshake, DatagramsFromStrangersAndJunkChangeNothing) {
    constexpr int kFrames = 600;
    Pair clean({20, 5, 0, 0}, kFrames);
    clean.Run(16, 60000);
    Pair noisy({20, 5, 0, 0}, kFrames);
    std::mt19937 rng(3);
    int injected = 0;
    for (; noisy.now < 60000; noisy.now += 16) {
        noisy.net.SetTime(noisy.now);
        // Every pass: random bytes, a valid input datagram from a stranger.
        std::vector<uint8_t> junk(rng() % 600);
        for (uint8_t& b : junk) b = static_cast<uint8_t>(rng());
        if (rng() % 2 && junk.size() >= 4) junk[0] = 'V', junk[1] = 'M', junk[2] = 'N', junk[3] = 'T';
        int side = static_cast<int>(rng() % 2);
        // Only to a side still reading: an ended one reads nothing more.
        if (noisy.sessions[side]->GetPhase() == Phase::Ended) side = 1 - side;
        noisy.net.Inject(side, Address{0x0b000001u, 9}, junk);
        Message input;
        input.type = MessageType::Input;
        input.firstFrame = 1;
        input.inputs.assign(32, 0x7ff);
        input.checksums.push_back(ChecksumEntry{60, 42});
        noisy.net.Inject(side, Address{0x0b000002u, 9}, Encode(input));
        injected += 2;
        if (noisy.sessions[0]->GetPhase() == Phase::Playing) {
            // A third machine asking to join once the game is under way.
            Message hello;
            hello.version = kVersion;
            noisy.net.Inject(0, Address{0x0b000003u, 9}, Encode(hello));
        }
        noisy.Tick(0);
        noisy.Tick(1);
        if (noisy.sessions[0]->GetPhase() == Phase::Ended && noisy.sessions[1]->GetPhase() == Phase::Ended) break;
    }
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(noisy.sessions[s]->GetEndReason(), EndReason::Done);
        EXPECT_EQ(noisy.games[s].confirmed, clean.games[s].confirmed);
    }
    const int64_t dropped = noisy.sessions[0]->Stats().dropped + noisy.sessions[1]->Stats().dropped;
    // Every one was dropped but those of the last pass, which can come after a side has ended.
    EXPECT_GE(dropped + 2, injected);
}

TEST(SessionTimeSync, ASideAheadHoldsBackUntilBothAreEven) {
    // Once playing, the joiner sits out six passes, so the host runs six
    // frames ahead on guesses. Left so, every change of the joiner's input
    // would roll the host back six frames for the rest of the game.
    constexpr int kFrames = 2400;
    Pair pair({30, 0, 0, 0}, kFrames, 2, 2);
    int sitOut = 6;
    std::vector<int> gaps;
    for (; pair.now < 120000; pair.now += 16) {
        pair.net.SetTime(pair.now);
        pair.Tick(0);
        if (pair.sessions[1]->GetPhase() == Phase::Playing && sitOut > 0) {
            --sitOut;
            pair.sessions[1]->Poll(pair.now);
        } else {
            pair.Tick(1);
        }
        const int f = pair.sessions[0]->Frame();
        if (f > 1200 && f < kFrames) gaps.push_back(f - pair.sessions[1]->Frame());
        if (pair.sessions[0]->GetPhase() == Phase::Ended && pair.sessions[1]->GetPhase() == Phase::Ended) break;
    }
    EXPECT_GT(pair.sessions[0]->Stats().timeSyncWaits, 0);
    ASSERT_FALSE(gaps.empty());
    for (int g : gaps) ASSERT_LE(std::abs(g), 1) << "the sides stay apart";
    EXPECT_EQ(pair.games[0].confirmed, pair.games[1].confirmed);
}

}  // namespace
}  // namespace vm::net
